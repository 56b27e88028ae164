#!/usr/bin/env python3
"""Plays every level of both catalogues as a first try with the human-speed built-in player
(`--autoplay --human`) over a few seeds and prints a table: how often the first try was won and
how much of the limit was left at the win.

    python3 tools/levelgen/measure.py [--game build/release/dartslice] [--seeds 5] [--jobs 6]
                                      [--set 1|3] [--levels A-B] [--markdown]
    python3 tools/levelgen/measure.py --write-pace

Each try starts from fresh progress at that level number (damage and size upgrades at level 1).
--write-pace plays every level with a limit nobody reaches, on seeds other than the table's
(6 to 25), and writes the median seconds of a clear into pace.json for levelgen.py."""
import argparse
import concurrent.futures
import json
import os
import shutil
import sqlite3
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SETS = {1: ("level mode", "Levels.json"), 3: ("second set", "ShanHaiLevels.json")}


def catalogue(assets, mode):
    data = json.loads((assets / "Data" / SETS[mode][1]).read_text(encoding="utf-8"))
    return {r["index"]: r for r in data["levels"]}


def first_try(game, assets, mode, level, limit, seed):
    with tempfile.TemporaryDirectory() as data:
        db = sqlite3.connect(os.path.join(data, "prefs.db"))
        db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                   "ival INTEGER, fval REAL, sval TEXT)")
        db.execute("INSERT INTO prefs VALUES ('CurrentLevel', 0, ?, NULL, NULL)", (level,))
        db.commit()
        db.close()
        frames = int((limit * 2 + 30) * 60)
        out = subprocess.run([str(game), "--headless", "--scene", "Game", "--mode", str(mode), "--start",
                              "--autoplay", "--human", "--levels", "1", "--summary", "--seed", str(seed),
                              "--frames", str(frames), "--assets", str(assets), "--data-dir", data],
                             capture_output=True, text=True, timeout=600)
    line = [l for l in out.stdout.splitlines() if l.startswith("{")]
    if out.returncode != 0 or not line:
        raise SystemExit(f"level {level} of mode {mode}, seed {seed}: exit {out.returncode}\n{out.stderr[-2000:]}")
    s = json.loads(line[-1])
    won = s["levelsWon"] >= 1 and s["levelsLost"] == 0
    left = s["clears"][0]["left"] if won and s["clears"] else None
    return won, left


def write_pace(args):
    """Median, fastest and slow (nine tenths) clear seconds per level with a limit of 600 s, over
    seeds 6 to 25."""
    with tempfile.TemporaryDirectory() as tmp:
        assets = Path(tmp) / "assets"
        shutil.copytree(args.assets, assets)
        for _, file in SETS.values():
            path = assets / "Data" / file
            data = json.loads(path.read_text(encoding="utf-8"))
            for r in data["levels"]:
                r["time"] = 600
            path.write_text(json.dumps(data, ensure_ascii=False), encoding="utf-8")
        seeds = range(6, 26)
        jobs = {}
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for mode in (1, 3):
                for level in catalogue(assets, mode):
                    for seed in seeds:
                        jobs[(mode, level, seed)] = pool.submit(first_try, args.game, assets, mode, level, 600, seed)
        pace = {"Level": {}, "ShanHai": {}}
        used = {}
        for (mode, level, seed), job in sorted(jobs.items()):
            won, left = job.result()
            used.setdefault((mode, level), [])
            if won:
                used[(mode, level)].append(600 - left)
        for (mode, level), times in sorted(used.items()):
            prefix = "Level" if mode == 1 else "ShanHai"
            if len(times) < len(seeds) * 0.8:
                print(f"{prefix}{level}: only {len(times)} of {len(seeds)} first tries won", file=sys.stderr)
            if times:
                times.sort()
                pace[prefix][str(level)] = {"median": round(statistics.median(times), 2), "fastest": round(times[0], 2),
                                            "p90": round(times[min(len(times) - 1, int(len(times) * 0.9))], 2)}
    out = Path(__file__).resolve().parent / "pace.json"
    out.write_text(json.dumps(pace, indent=2, sort_keys=True) + "\n", encoding="utf-8")
    print(f"wrote {out}")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", default=str(ROOT / "build/release/dartslice"))
    ap.add_argument("--assets", default=str(ROOT / "assets"))
    ap.add_argument("--seeds", type=int, default=5)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--set", type=int, choices=[1, 3], action="append")
    ap.add_argument("--levels", help="A-B: only these level numbers")
    ap.add_argument("--markdown", action="store_true")
    ap.add_argument("--write-pace", action="store_true")
    args = ap.parse_args()
    if args.write_pace:
        write_pace(args)
        return 0
    assets = Path(args.assets)
    lo, hi = (int(x) for x in args.levels.split("-")) if args.levels else (1, 10 ** 6)
    jobs = {}
    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for mode in args.set or [1, 3]:
            for level, rec in sorted(catalogue(assets, mode).items()):
                if lo <= level <= hi:
                    for seed in range(1, args.seeds + 1):
                        jobs[(mode, level, seed)] = (rec["time"], pool.submit(
                            first_try, args.game, assets, mode, level, rec["time"], seed))
    bad = 0
    if args.markdown:
        print("| set | level | limit s | first tries won | share of the limit left at the win (each seed) |")
        print("|---|---|---|---|---|")
    for mode in args.set or [1, 3]:
        levels = sorted({l for m, l, _ in jobs if m == mode})
        for level in levels:
            results = [jobs[(mode, level, s)][1].result() for s in range(1, args.seeds + 1)]
            limit = jobs[(mode, level, 1)][0]
            wins = sum(1 for w, _ in results if w)
            shares = [f"{left / limit:.2f}" if w else "lost" for w, left in results]
            rate = wins / len(results)
            late = [left / limit for w, left in results if w]
            ok = rate >= 0.8 and (level < 10 or all(x < 0.5 for x in late))
            bad += not ok
            mark = "" if ok else "  <-"
            if args.markdown:
                print(f"| {SETS[mode][0]} | {level} | {limit:g} | {wins}/{len(results)} | {' '.join(shares)} |{mark}")
            else:
                print(f"{SETS[mode][0]:10} {level:3} limit {limit:5g}  won {wins}/{len(results)}  left {' '.join(shares)}{mark}")
    print(f"{bad} level(s) outside the goal", file=sys.stderr)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
