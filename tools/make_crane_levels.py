#!/usr/bin/env python3
"""Writes the crane (mode 5) level scenes from the level table below. Each level lists its loads
and where each goes; the structures come from content/templates/crane/* (CraneLoad, CraneDrop)
CraneArrow) and the shared Block template.

The loads come one at a time: lifting load i shows its marked place, setting it down there shows
load i + 1, and setting the last one down completes the level.

Run from the repository root: tools/make_crane_levels.py (--check: fail if a scene is stale).
"""
import json
import math
import os
import sys

import countdown
from generated import write_all

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "levels")

# The crane stands at the origin facing +z; its superstructure slews about this point (x, z).
SLEW = (0.0, -2.2)

# Per level: loads as (radius, bearing) from the slew centre, bearing in degrees from straight
# ahead towards +x; places as (radius, bearing, height of the plinth it stands on, 0 for the
# ground, or "on k" for the top of load k once it is set down); whether the level is against the
# clock; the instruction. Reach grows, plinths get taller, the slews longer and the allowance
# tighter through the mode.
LEVELS = [
    ([(12, 30)], [(12, -45, 0)], False, "Lift the load onto the target"),
    ([(13, -50)], [(13, 60, 1.5)], False, "Lift the block onto the plinth"),
    ([(12, 40), (14, 60)], [(12, -40, 0), (14, -60, 0)], False, "Set both blocks down on their marked places"),
    ([(14, -40), (15, -70)], [(13, 45, 2), (15, 75, 2.5)], False, "Lift the two blocks onto the plinths"),
    ([(18, 35), (20, 55)], [(16, -90, 1.5), (19, -120, 2)], False, "Reach out: carry both blocks to the far plinths"),
    ([(14, 100), (16, 80), (18, 60)], [(15, -60, 2), (17, -80, 2.5), (19, -100, 3)], True,
     "Three blocks onto the plinths before the time runs out"),
    ([(20, -30), (17, -55), (14, -80)], [(14, 130, 3), (17, 110, 3.5), (20, 90, 4)], True,
     "Three blocks to the tall plinths behind, against the clock"),
    ([(22, 45), (19, 70), (16, 95)], [(22, -120, 2), (20, -95, 3), (17, -70, 4)], True,
     "Three far blocks onto the plinths, quickly"),
    ([(15, 30), (19, 50), (23, 70), (17, 95)], [(15, -40, 2), (19, -65, 3), (23, -90, 4), (15, -40, "on 1")], True,
     "Four blocks: the last one goes on top of the first"),
]

# Countdowns (tools/countdown.py): the hook's path (metres, below) at a careful 3 m/s, 30 s a load
# to lower onto it, lift and set it down, 30 s to set up; the allowance falls from 1.5 to 1.2.
RULE = {"base": 30, "perMetre": 0.3, "perLoad": 30, "first": 1.5, "last": 1.2}
START = (12, 0)  # where the hook hangs at the start: radius, bearing


def hook_path(loads, places):
    """Metres the hook travels: from its start to each load and on to its place, round the slew
    at the mean radius plus the reach in or out."""
    stops = [START]
    for load, place in zip(loads, places):
        stops += [load, place[:2]]
    return sum(math.radians(abs(b2 - b1)) * (r1 + r2) / 2 + abs(r2 - r1)
               for (r1, b1), (r2, b2) in zip(stops, stops[1:]))


BLOCK_HEIGHT = 1.0  # a CraneLoad's top, where another is stacked
ARROW_ABOVE = 1.5  # metres from a load's top or a place's surface to the arrow's tip


def at(radius, bearing):
    b = math.radians(bearing)
    return round(SLEW[0] + radius * math.sin(b), 3), round(SLEW[1] + radius * math.cos(b), 3)


def active(path, on):
    return {"target": path, "component": "GameObject", "method": "SetActive", "arg": on}


def manager(method, arg=None):
    call = {"target": {"instance": "GamanagerScript"}, "method": method}
    if arg is not None:
        call["arg"] = arg
    return call


def level(n, row):
    loads, places, timed, words = row
    seconds = countdown.countdown(RULE, hook_path(loads, places), len(loads), n, len(LEVELS)) if timed else 0
    assert len(loads) == len(places) <= 4, f"level {n}: one place per load, at most four"
    spots = [at(r, b) for r, b in loads] + [at(r, b) for r, b, h in places if not isinstance(h, str)]
    for i, a in enumerate(spots):
        assert math.dist(a, (0, 0)) > 7, f"level {n}: {a} is on the crane"
        for b in spots[i + 1:]:
            assert math.dist(a, b) > 3.5, f"level {n}: {a} and {b} overlap"
    name = f"mode5lvl{n}"
    root = "/" + name
    data = {"Crane": 1, "ControlRequired": True, "CraneArea": False, "firstTarget": "./Load1", "Instruction": words}
    if seconds:
        data.update({"useTimer": True, "CarBustedtimer": seconds})
    children = []
    count = len(loads)
    for i, ((lr, lb), (pr, pb, h)) in enumerate(zip(loads, places), 1):
        lx, lz = at(lr, lb)
        px, pz = at(pr, pb)
        stacked = isinstance(h, str)
        if stacked:
            k = int(h.split()[1])
            assert k < i and places[k - 1][:2] == (pr, pb), f"level {n}: load {i} stacks on an earlier place"
            h = places[k - 1][2] + BLOCK_HEIGHT
        on_drop = [active(f"{root}/DropArrow{i}", False)]
        if i < count:
            on_drop += [active(f"{root}/Load{i + 1}", True), active(f"{root}/PickArrow{i + 1}", True),
                        manager("cranchangeTarget", f"{root}/Load{i + 1}")]
        else:
            on_drop += [{"target": {"instance": "MobileCraneController"}, "method": "CompleteTask"},
                        manager("complete_call")]
        children.append({"template": "CraneLoad", "name": f"Load{i}", "active": i == 1,
                         "transform": {"position": [lx, 0, lz], "rotation": [0, lb, 0]},
                         "overrides": {"CranePickable": {
                             "tagOfDestination": f"craneDrop{i}",
                             "onPickup": [active(f"{root}/PickArrow{i}", False), active(f"{root}/Drop{i}", True),
                                          active(f"{root}/DropArrow{i}", True),
                                          manager("cranchangeTarget", f"{root}/Drop{i}")],
                             "onDrop": on_drop}}})
        children.append({"template": "CraneArrow", "name": f"PickArrow{i}", "active": i == 1,
                         "transform": {"position": [lx, 1.3 + ARROW_ABOVE, lz]}})
        if h and not stacked:
            children.append({"template": "Block", "name": f"Plinth{i}",
                             "transform": {"position": [px, h / 2, pz], "scale": [3, h, 3]},
                             "overrides": {"MeshRenderer": {"sharedMaterial": "asset:concrete"}}})
        children.append({"template": "CraneDrop", "name": f"Drop{i}", "tag": f"craneDrop{i}",
                         "transform": {"position": [px, h, pz], "rotation": [0, pb, 0]}})
        children.append({"template": "CraneArrow", "name": f"DropArrow{i}", "active": False,
                         "transform": {"position": [px, h + ARROW_ABOVE, pz]}})
    return name, {"objects": [{"template": "LevelData", "name": name,
                               "overrides": {"levelData": data, "/SpawnPoint": {"transform": {"position": [0, 0.6, 0]}}},
                               "children": children}]}


def text(n, doc):
    return (f"// Crane, level {n}. Written by tools/make_crane_levels.py from its level table.\n"
            + json.dumps(doc, indent=1) + "\n")


def main():
    def files():
        rows = []
        for n, row in enumerate(LEVELS, 1):
            name, doc = level(n, row)
            rows.append({"level": n, "work": row[3], "metres": hook_path(row[0], row[1]), "loads": len(row[0]),
                         "timed": row[2]})
            yield os.path.join(OUT, name + ".json"), text(n, doc)
        yield countdown.table_file(5, RULE, rows)

    return write_all(files(), "tools/make_crane_levels.py")


if __name__ == "__main__":
    sys.exit(main())
