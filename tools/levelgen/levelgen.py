#!/usr/bin/env python3
"""Writes the later levels of both catalogues: level mode from level 11 on, the second set from
level 13 on, with a difficulty curve (more enemies, more tanks, imps and straw men, less time).
The first levels are hand-made and left as they are. Same output every run:

    python3 tools/levelgen/levelgen.py [assets]

Each catalogue gets its records (time limit, reward) and its loop start: after its last level the
game plays the levels from the loop start on again."""
import json
import math
import random
import sys
from pathlib import Path

# Template, the height its pivot stands at, and where in the arena it is placed.
KINDS = {
    "Enemies/Melee": 1.0,
    "Enemies/Tank": 1.22,
    "Enemies/Ranged": 1.0,
    "Enemies/Ragdoll": 1.16,
    "Props/WoodCrate": 0.52,
    "Props/IronBarrel": 0.62,
}
# Depth bands (z) per kind: walkers in front, tanks in the middle, imps at the back.
BANDS = {
    "Enemies/Melee": (5.0, 10.0),
    "Enemies/Tank": (7.0, 11.5),
    "Enemies/Ranged": (11.0, 13.5),
    "Enemies/Ragdoll": (8.0, 12.5),
    "Props/WoodCrate": (4.0, 5.0),
    "Props/IronBarrel": (4.0, 5.0),
}
IMP_SPREAD = 0.85  # share of the visible width that imps stand in
MIN_GAP = 1.4  # between two figures on the ground
CAMERA = (0.0, -3.5)  # where the blades come from, seen from above
LANE = 1.0  # nothing stands closer than this to the line from the camera to an imp


def off_line(px, pz, ax, az):
    """Distance (top view) of point p from the segment camera -> a."""
    cx, cz = CAMERA
    dx, dz = ax - cx, az - cz
    t = max(0.0, min(1.0, ((px - cx) * dx + (pz - cz) * dz) / (dx * dx + dz * dz)))
    return math.hypot(px - (cx + t * dx), pz - (cz + t * dz))


def half_width(z):
    # What the camera (z -3.5, portrait) sees at that depth, less a margin.
    return min(4.5, 0.3 * (z + 3.5) - 0.6)


def place(rng, kinds):
    """Imps first, each in a lane that every other figure keeps clear, so a good player can always
    reach them; None when this draw leaves no room (the caller draws again)."""
    spots = []
    for kind in kinds:
        lo, hi = BANDS[kind]
        imps = [(sx, sz) for k, sx, sz in spots if k == "Enemies/Ranged"]
        for attempt in range(2000):
            z = rng.uniform(lo, hi)
            # Imps stay well inside the picture: one at its edge is seen (and reached) late.
            w = half_width(z) * (IMP_SPREAD if kind == "Enemies/Ranged" else 1.0)
            x = rng.uniform(-w, w)
            if not all(math.hypot(x - sx, z - sz) >= MIN_GAP for _, sx, sz in spots):
                continue
            # An imp keeps out of the lanes of the imps placed before it, and they out of its own.
            if any(off_line(x, z, ix, iz) < LANE for ix, iz in imps):
                continue
            if kind == "Enemies/Ranged" and any(off_line(sx, sz, x, z) < LANE for _, sx, sz in spots):
                continue
            break
        else:
            return None
        spots.append((kind, round(x, 2), round(z, 2)))
    return spots


def level_template(name, spots):
    children = []
    for kind, x, z in spots:
        children.append({
            "template": kind,
            "transform": {"position": [x, KINDS[kind], z], "rotation": [0, 180, 0]},
        })
    return {"name": name, "components": [{"type": "Level"}], "children": children}


def mix(step, steps, base):
    """Enemy counts at `step` of `steps` (0-based): the curve of one catalogue."""
    t = step / max(steps - 1, 1)
    tanks = base["tanks"][0] + round(t * (base["tanks"][1] - base["tanks"][0]))
    imps = base["imps"][0] + round(t * (base["imps"][1] - base["imps"][0]))
    straw = base["straw"][0] + round(t * (base["straw"][1] - base["straw"][0]))
    melee = base["melee"][0] + round(t * (base["melee"][1] - base["melee"][0]))
    return melee, tanks, imps, straw


def build(assets, catalogue_file, prefix, first_generated, last, loop_start, base, seed):
    data_path = assets / "Data" / catalogue_file
    data = json.loads(data_path.read_text(encoding="utf-8"))
    records = [r for r in data["levels"] if r["index"] < first_generated]
    rng = random.Random(seed)
    steps = last - first_generated + 1
    for step in range(steps):
        index = first_generated + step
        melee, tanks, imps, straw = mix(step, steps, base)
        kinds = (["Enemies/Ranged"] * imps + ["Enemies/Tank"] * tanks + ["Enemies/Ragdoll"] * straw +
                 ["Enemies/Melee"] * melee)
        if step % 3 == 1:
            kinds.append("Props/WoodCrate")
        if step % 4 == 2:
            kinds.append("Props/IronBarrel")
        name = f"{prefix}{index}"
        for draw in range(500):
            spots = place(rng, kinds)
            if spots:
                break
        else:
            raise SystemExit(f"no room for the figures of {name}")
        (assets / "Levels" / f"{name}.json").write_text(
            json.dumps(level_template(name, spots), indent=2, ensure_ascii=False) + "\n", encoding="utf-8")
        # More figures and less time as the levels go on.
        time = round((base["time"][0] + (base["time"][1] - base["time"][0]) * step / max(steps - 1, 1)) / 5) * 5
        records.append({
            "index": index,
            "template": {"asset": f"Levels/{name}"},
            "time": time,
            "reward": base["reward"][0] + step * base["reward"][1],
        })
    records.sort(key=lambda r: r["index"])
    out = {"type": "LevelDataSO", "loopStart": loop_start, "levels": records}
    data_path.write_text(json.dumps(out, indent=2, ensure_ascii=False) + "\n", encoding="utf-8")


def main():
    assets = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets")
    build(assets, "Levels.json", "Level", 11, 32, 11,
          {"melee": (3, 4), "tanks": (2, 4), "imps": (1, 3), "straw": (1, 2),
           "time": (90, 60), "reward": (130, 10)}, seed=11)
    build(assets, "ShanHaiLevels.json", "ShanHai", 13, 18, 7,
          {"melee": (2, 3), "tanks": (3, 4), "imps": (1, 2), "straw": (1, 2),
           "time": (105, 80), "reward": (160, 10)}, seed=13)


if __name__ == "__main__":
    main()
