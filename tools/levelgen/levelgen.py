#!/usr/bin/env python3
"""Writes both level catalogues and every level template they list: level mode (Levels.json,
Level<N>.json) and the second set (ShanHaiLevels.json, ShanHai<N>.json). Same output every run:

    python3 tools/levelgen/levelgen.py [assets]

Each level is a line of the tables below: a name and the formations its figures stand in. The
catalogues climb: a new figure or arrangement every few levels, and a set piece (a larger,
composed scene) every tenth. Time limits come from the pace file `pace.json` beside this script:
the seconds a human-speed player (`dartslice --autoplay --human`, see measure.py) needs to clear
each level. Early levels give that player plenty of spare time; from level 10 on it is left with
less than half of the limit. A level that pace.json does not list yet gets a limit from a rough
count of throws. After a content change: run this, then `measure.py --write-pace`, then this again.

Level numbers (the catalogues' `index`) are what the player's saved progress points at: they run
from 1 without gaps, and after its last level each catalogue plays from its loop start on again."""
import json
import math
import random
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent

# Template and the height its pivot stands at.
KINDS = {
    "G": ("Enemies/Melee", 1.0),      # goblin: one blade
    "T": ("Enemies/Tank", 1.22),      # tank: three blades at the first damage level
    "I": ("Enemies/Ranged", 1.0),     # imp: throws a fireball every 7 s
    "S": ("Enemies/Ragdoll", 1.16),   # straw man: walks up to the player
    "C": ("Props/WoodCrate", 0.52),
    "B": ("Props/IronBarrel", 0.62),
}
MIN_GAP = {"fig": 1.3, "prop": 1.0}  # between two centres, seen from above


def half_width(z):
    # What the camera (z -3.5, portrait) sees at that depth, less a margin.
    return min(4.5, 0.3 * (z + 3.5) - 0.2)


# --- formations: each gives (kind, x, z) tuples
def at(kind, *points):
    return [(kind, x, z) for x, z in points]


def row(kind, n, z, spread=1.0, x0=0.0):
    """n figures across the road about depth z, over `spread` of the visible width. Figures step
    0.45 in front of and behind the line by turns: a blade meets the nearest depth first, and a
    row in one exact line would fall to one lucky blade as often as to one each."""
    w = half_width(z) * spread
    if n == 1:
        return [(kind, x0, z)]
    stagger = 0.45 if kind not in "CB" else 0.0
    return [(kind, x0 - w + 2 * w * i / (n - 1), z + (stagger if i % 2 else -stagger)) for i in range(n)]


def line(kind, n, start, end):
    """n figures from start to end (x, z), both ends included."""
    (x0, z0), (x1, z1) = start, end
    if n == 1:
        return [(kind, x0, z0)]
    return [(kind, x0 + (x1 - x0) * i / (n - 1), z0 + (z1 - z0) * i / (n - 1)) for i in range(n)]


def wedge(kind, n, tip_z, depth, spread=0.8):
    """A V pointing at the player: the tip nearest, the arms reaching back and out."""
    out = [(kind, 0.0, tip_z)]
    arms = (n - 1) // 2
    for i in range(1, arms + 1):
        z = tip_z + depth * i / arms
        x = half_width(z) * spread * i / arms
        out += [(kind, -x, z), (kind, x, z)]
    if (n - 1) % 2:
        out.append((kind, 0.0, tip_z + depth + 1.5))
    return out


def arc(kind, n, z, radius, open_deg=150):
    """An arc bowed towards the player, centred on the road at depth z."""
    out = []
    for i in range(n):
        a = math.radians(-open_deg / 2 + open_deg * i / max(n - 1, 1))
        out.append((kind, radius * math.sin(a), z - radius * math.cos(a) * 0.6))
    return out


def scatter(kind, n, zlo, zhi, spread=0.9):
    """n figures anywhere in a depth band (drawn from the level's own generator)."""
    return [("?" + kind, zlo, zhi, spread)] * n


# --- the tables. A level: (name, [formations...]).
LEVEL_MODE = [
    ("one goblin", [at("G", (0, 6))]),
    ("two goblins", [at("G", (-1.6, 7), (1.6, 9))]),
    ("crate and barrel", [at("G", (0, 7)), at("C", (-2.2, 5)), at("B", (2.4, 6))]),
    ("the first tank", [at("T", (0, 9))]),
    ("three goblins", [at("G", (-2, 6), (2, 6), (0, 10)), at("C", (0, 4.5))]),
    ("the first imp", [at("T", (-1.8, 9)), at("G", (1.8, 7)), at("B", (0, 5)), at("I", (3.2, 11))]),
    ("the first straw man", [line("G", 3, (-2.5, 6), (2.5, 10)), at("C", (-1.2, 4.5), (1.2, 4.5)), at("S", (-4.2, 12))]),
    ("two tanks", [at("T", (-2, 10), (2, 10)), at("G", (0, 7)), at("I", (0, 12.5))]),
    ("the diamond", [at("G", (-3, 7), (-1, 9), (1, 11), (3, 9)), at("B", (-2, 5), (2, 5)), at("S", (0, 13)), at("I", (-4.5, 12))]),
    # Set piece: a gate of tanks behind a low wall, an imp and a straw man beyond it.
    ("the gate", [row("T", 3, 8.5, 0.75), row("C", 4, 5.0, 0.95), at("G", (0, 6.3)), at("I", (1.6, 6.6)),
                  at("S", (-3.2, 12.5))]),
    ("crossfire", [at("I", (-3.0, 9.4), (3.0, 9.4)), row("G", 3, 7, 0.6), at("G", (-1.0, 11.4), (1.0, 11.4)), at("C", (0, 4.6))]),
    ("the file", [line("G", 4, (-2.4, 5.6), (2.2, 11.6)), at("T", (-2.6, 10.2)), at("B", (1.6, 4.6))]),
    ("scarecrow pair", [at("S", (-3.2, 12.6), (3.2, 12.6)), row("G", 2, 6.5, 0.6), at("B", (-2.0, 4.5), (2.0, 4.5)),
                        at("T", (0, 9.5), (0, 12.0))]),
    ("tank column", [line("T", 2, (0, 7.2), (0, 10.8)), at("I", (3.0, 8.0)), at("G", (-2.4, 6.0), (2.4, 10.8))]),
    ("the wedge", [wedge("G", 5, 6.0, 4.0), at("T", (0, 10.4)), at("I", (0, 8.4)), at("C", (-2.6, 4.6))]),
    ("iron line", [row("B", 3, 4.5, 0.8), row("G", 2, 6.2, 0.45), at("T", (2.4, 9.8)), at("S", (-2.8, 11.6)),
                   at("I", (0.4, 8.6))]),
    ("two wings", [at("G", (-2.6, 6.4), (2.6, 6.4)), at("T", (-2.8, 9.6), (2.8, 9.6)), at("I", (0, 10.2)),
                   at("S", (0, 12.6)), at("G", (-1.6, 12.4), (1.6, 12.4))]),
    ("straw march", [row("S", 3, 11.6, 0.7), row("G", 2, 6.8, 0.5), at("C", (0, 4.6)), at("T", (0, 9.0)), at("G", (0, 7.6))]),
    ("behind the tanks", [at("T", (-2.4, 8.0), (2.4, 8.0)), at("I", (0, 7.6)), row("G", 3, 5.8, 0.8),
                          at("B", (-3.0, 4.6))]),
    # Set piece: a column of straw men marches down the road between two ranks of guards.
    ("the march", [arc("S", 5, 12.8, 3.4), at("T", (-3.0, 8.8)), row("G", 2, 6.4, 0.8), at("I", (0, 9.0)),
                   row("C", 2, 4.6, 0.7)]),
    ("checkerboard", [at("G", (-2.4, 6.0), (2.4, 6.0), (0, 9.2)), at("T", (0, 6.4), (-2.8, 9.6), (2.8, 9.6)),
                      at("I", (1.4, 7.8))]),
    ("open field", [at("I", (-3.0, 11.4), (0, 13.2), (3.0, 11.8)), at("G", (-1.6, 6.0), (1.6, 6.6)),
                    row("B", 2, 4.5, 0.9)]),
    ("the ring", [arc("G", 6, 10.6, 3.7, 160), at("T", (0, 12.8)), at("I", (0, 10.4))]),
    ("double file", [line("G", 3, (-2.2, 6.0), (-2.2, 11.0)), line("G", 3, (2.2, 6.0), (2.2, 11.0)), at("I", (0, 13.2)),
                     at("S", (0, 9.0))]),
    ("tank wall", [row("T", 4, 9.2, 0.8), row("G", 2, 6.0, 0.5), at("I", (2.9, 7.0)), at("C", (0, 4.6))]),
    ("ambush", [at("S", (-3.2, 8.6), (3.2, 8.6)), row("G", 3, 6.4, 0.55), at("I", (-1.2, 12.8), (1.8, 12.2)),
                row("C", 2, 4.5, 0.9), at("T", (0, 13.8))]),
    ("cover and fire", [row("C", 3, 4.6, 0.95), row("G", 3, 6.2, 0.75), at("T", (0, 12.8)), at("I", (-1.2, 8.6), (1.2, 8.6))]),
    ("tank wedge", [wedge("T", 3, 7.4, 3.0, 0.7), row("G", 3, 5.4, 0.8), at("S", (-3.4, 12.4), (3.4, 12.4))]),
    ("everything", [at("I", (-1.2, 8.2), (1.2, 8.2)), at("T", (-2.6, 9.0), (0, 10.4), (2.6, 8.2)),
                    at("S", (-3.4, 10.6), (3.6, 10.4)), row("G", 4, 6.2, 0.85)]),
    # Set piece: the fortress, walls of barrels and crates, two ranks of tanks, imps on top.
    ("the fortress", [row("B", 3, 4.5, 0.85), row("C", 2, 5.4, 0.35), row("T", 2, 7.8, 0.45), at("T", (0, 10.8)),
                      at("I", (-2.6, 6.0), (2.6, 6.0)), at("G", (-1.2, 9.8), (1.2, 9.8)), at("S", (0, 12.6))]),
    ("final crossfire", [at("I", (-3.4, 11.8), (0, 8.6), (3.4, 11.8)), at("T", (-1.8, 12.6), (1.8, 12.6)),
                         row("G", 4, 6.0, 0.9)]),
    ("the gauntlet", [line("G", 5, (-2.2, 5.4), (2.8, 11.4)), line("T", 2, (2.4, 6.6), (-2.4, 10.2)),
                      at("S", (-1.2, 12.8), (1.8, 12.8)), at("I", (-2.6, 8.0)), at("B", (0, 4.5))]),
]

SHANHAI = [
    ("the iron guard", [at("T", (0, 8)), at("B", (-2, 5), (2, 5))]),
    ("two scouts", [at("G", (-2, 7), (2, 7)), at("T", (0, 10))]),
    ("twin tanks", [at("T", (-2.2, 9), (2.2, 9)), at("C", (0, 5))]),
    ("the watcher", [at("G", (-2.6, 6.4), (2.6, 6.4)), at("T", (0, 9.0)), at("I", (3.0, 12.0))]),
    ("barrel row", [row("B", 4, 4.6, 0.95), row("T", 2, 8.4, 0.5), at("G", (0, 6.4))]),
    ("the walker", [at("T", (0, 8.0)), at("G", (-2.6, 6.2), (2.6, 9.4)), at("S", (-3.2, 12.4))]),
    ("iron column", [line("T", 2, (-1.0, 6.8), (1.0, 10.4)), at("G", (2.6, 6.0)), at("I", (-2.8, 9.0)), at("B", (-2.2, 4.6))]),
    ("two watchers", [at("I", (-3.0, 12.4), (3.0, 12.4)), row("G", 3, 6.6, 0.7), at("B", (0, 4.6))]),
    ("the half moon", [arc("G", 5, 9.4, 3.0, 160), at("T", (0, 10.6)), at("S", (-2.2, 12.8))]),
    # Set piece: the iron gate, a wall of barrels, three tanks and the watchers on the hill.
    ("the iron gate", [row("B", 5, 4.6, 0.95), row("T", 3, 8.0, 0.7), at("I", (-1.6, 6.4), (1.6, 6.4)), at("G", (0, 10.4))]),
    ("the spear", [at("T", (0, 11.2), (-2.4, 9.6), (2.4, 9.6)), at("G", (-2.5, 6.0), (2.5, 6.0)), at("I", (0, 7.4))]),
    ("shield wall", [row("T", 3, 7.0, 0.7), row("G", 3, 10.2, 0.7), at("S", (-3.4, 12.6), (3.4, 12.6))]),
    ("the long road", [line("G", 4, (0, 5.4), (0, 12.0)), at("T", (-2.6, 8.2), (2.6, 9.8)), at("I", (2.6, 6.8)),
                       at("B", (-1.6, 4.5), (1.6, 4.5))]),
    ("crossing guards", [line("T", 3, (-2.6, 6.6), (2.6, 10.6)), at("G", (2.6, 6.2), (-2.6, 10.4)), at("I", (-1.2, 8.0))]),
    ("the watchtowers", [at("I", (-3.0, 9.0), (3.0, 9.0)), row("B", 3, 4.6, 0.9), row("G", 2, 7.0, 0.4), at("T", (0, 13.4))]),
    ("straw and iron", [row("S", 3, 12.0, 0.75), row("T", 2, 8.2, 0.55), row("G", 3, 5.8, 0.8)]),
    ("the pincer", [line("G", 3, (-2.6, 6.0), (-1.4, 11.0)), line("G", 3, (2.6, 6.0), (1.4, 11.0)), at("T", (0, 8.0)),
                    at("I", (-0.9, 6.0), (0.9, 6.0))]),
    ("iron ranks", [row("T", 2, 7.0, 0.5), row("T", 3, 10.4, 0.75), at("I", (0, 6.0)), row("B", 2, 4.6, 0.9)]),
    ("the last watch", [at("I", (-1.0, 6.6), (1.0, 6.6)), at("T", (-1.4, 8.6), (1.4, 8.6), (0, 13.2)), at("S", (0, 11.6)),
                        at("G", (-2.4, 6.0), (2.4, 6.0), (0, 9.6))]),
    # Set piece: the mountain king's phalanx, tanks in a wedge, imps and straw men behind.
    ("the phalanx", [wedge("T", 5, 7.0, 4.0, 0.75), row("B", 3, 4.6, 0.9), at("I", (-2.2, 6.0), (2.2, 6.0)),
                     at("S", (-3.0, 8.2), (3.0, 8.2))]),
]


def resolve(rng, formations, name):
    """The level's figures (kind letter, x, z) in template order; scatter entries are drawn here."""
    spots = []
    for group in formations:
        for entry in group:
            if entry[0].startswith("?"):
                _, zlo, zhi, spread = entry
                kind = entry[0][1:]
                for _ in range(2000):
                    z = rng.uniform(zlo, zhi)
                    x = rng.uniform(-half_width(z) * spread, half_width(z) * spread)
                    if fits(spots, kind, x, z):
                        break
                else:
                    raise SystemExit(f"{name}: no room for a scattered {kind}")
            else:
                kind, x, z = entry
            spots.append((kind, round(x, 2), round(z, 2)))
    for kind, x, z in spots:
        # Props may stand at the picture's edge; every enemy must be seen whole.
        if kind not in "CB" and abs(x) > half_width(z) + 0.1:
            raise SystemExit(f"{name}: {kind} at ({x}, {z}) is outside the picture")
    for i, (k, x, z) in enumerate(spots):
        if not fits(spots[:i], k, x, z):
            raise SystemExit(f"{name}: {k} at ({x}, {z}) stands too close to another figure")
    # In the order the table lists them: a blade's box meets the figures in the template's order, so
    # which of two figures side by side takes the blow is part of the level.
    return spots


def fits(spots, kind, x, z):
    prop = kind in "CB"
    for k, sx, sz in spots:
        gap = MIN_GAP["prop"] if prop or k in "CB" else MIN_GAP["fig"]
        if math.hypot(x - sx, z - sz) < gap:
            return False
    return True


def level_template(name, spots):
    children = []
    for kind, x, z in spots:
        template, y = KINDS[kind]
        children.append({"template": template, "transform": {"position": [x, y, z], "rotation": [0, 180, 0]}})
    return {"name": name, "components": [{"type": "Level"}], "children": children}


def rough_seconds(spots):
    """A first guess of a human-speed clear, before the level has been measured."""
    blades = sum({"G": 1, "I": 1, "S": 1, "T": 3}.get(k, 0) for k, _, _ in spots)
    return 1.0 + 1.1 * blades


def limit_for(index, pace):
    """The limit for a level whose human-speed clears take `pace` seconds: median, fastest and the
    slowest of the nine tenths. Over the first ten levels the spare time shrinks; from level 10 on the limit is about 1.4 times it, above the slow clears (most
    first tries are won) and below twice the fastest one (under half of the limit left at a win)."""
    median, fastest, slow = pace["median"], pace["fastest"], pace["p90"]
    if index < 10:
        # A newcomer is still learning the swipe: at least 30 s at level 1, 2.5 s less every level.
        return float(max(30 - 2.5 * (index - 1), math.ceil(median * (2.4 - 0.9 * (index - 1) / 9))))
    lo, hi = slow * 1.12, fastest * 1.6
    # In half seconds, which the countdown shows as it runs.
    return max(6.0, math.floor(2 * (min(max(median * 1.3, lo), hi) if lo <= hi else (lo + hi) / 2)) / 2)


def build(assets, catalogue_file, prefix, table, loop_start, rewards, pace):
    records = []
    for step, (title, formations) in enumerate(table):
        index = step + 1
        name = f"{prefix}{index}"
        spots = resolve(random.Random(f"{prefix}{index}"), formations, name)
        template = level_template(name, spots)
        (assets / "Levels" / f"{name}.json").write_text(
            json.dumps(template, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")
        guess = rough_seconds(spots)
        clear = pace.get(prefix, {}).get(str(index), {"median": guess, "fastest": guess * 0.8, "p90": guess * 1.2})
        records.append({
            "index": index,
            "template": {"asset": f"Levels/{name}"},
            "time": limit_for(index, clear),
            "reward": rewards[0] + step * rewards[1],
        })
    out = {"type": "LevelDataSO", "loopStart": loop_start, "levels": records}
    (assets / "Data" / catalogue_file).write_text(json.dumps(out, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")


def main():
    assets = Path(sys.argv[1] if len(sys.argv) > 1 else HERE.parents[1] / "assets")
    pace_file = HERE / "pace.json"
    pace = json.loads(pace_file.read_text(encoding="utf-8")) if pace_file.exists() else {}
    build(assets, "Levels.json", "Level", LEVEL_MODE, 11, (30, 10), pace)
    build(assets, "ShanHaiLevels.json", "ShanHai", SHANHAI, 11, (40, 10), pace)


if __name__ == "__main__":
    main()
