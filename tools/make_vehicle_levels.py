#!/usr/bin/env python3
"""Writes the loader (mode 4), steering-loader (mode 6) and forklift (mode 3) level scenes from the
level tables below. Each level file lists only its instances and their few differing values; the
structures come from content/templates/loader/* and content/templates/forklift/*. Loader levels get
the bulldozer tutorial's pick and drop zones (with its hints in level 1); in the untimed forklift
levels the pallets and places carry the pick-up and drop zones that park the forklift.

A truck bay is a truck parked side-on with its bed 1 m up (content/templates/loader/TruckBay): the
stones must be scooped, lifted and tipped in. A trench lies at ground level, where pushing is the way.

The countdowns follow tools/countdown.py with each mode's constants below; the tables go to
tools/countdowns/mode<M>.json. Run from the repository root: tools/make_vehicle_levels.py
(--check: only say which files are out of date).
"""
import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import countdown  # noqa: E402
from generated import write_all  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "levels")

# Loader tables: stones lying in the pick area, stones the bay counts, where the bay stands
# (x, z), the bay's kind, barriers between pick and drop, whether a countdown runs.
LOADER = [
    # stones, count, bay (x, z), kind, barriers, timed
    (3, 3, (0, 24), "truck", 0, False),   # 1: straight ahead, the tutorial
    (4, 4, (0, 26), "truck", 0, False),
    (5, 5, (5, 26), "truck", 0, False),
    (5, 5, (-6, 28), "trench", 0, False),
    (6, 5, (6, 28), "trench", 1, False),
    (6, 6, (-6, 30), "truck", 1, False),
    (6, 6, (0, 26), "truck", 1, False),   # 7: done, it goes straight on to level 8
    (6, 6, (0, 30), "trench", 2, False),
    (7, 6, (8, 30), "truck", 2, False),
    (7, 7, (-8, 30), "trench", 2, True),
    (8, 7, (8, 32), "truck", 3, True),
    (8, 8, (-8, 32), "trench", 3, True),
    (9, 8, (10, 32), "truck", 3, True),
    (9, 9, (-10, 34), "trench", 4, True),
    (10, 9, (10, 34), "truck", 4, True),
    (10, 10, (0, 36), "trench", 4, True),
]
# The steering loader plays the same jobs, and one more at the end.
STEER = LOADER + [(11, 10, (-10, 36), "truck", 4, True)]

# Countdown constants (tools/countdown.py). Loader: the bucket takes about three stones a trip; a
# careful driver needs a second a metre of the round trips and 10 s a load (a stone pushed or tipped
# in, and each bucket lifted and tipped over a truck's rim); the allowance tightens from 1.5 to 1.1.
BUCKET_STONES = 3
LOADER_RULE = {"base": 30, "perMetre": 1.0, "perLoad": 10, "first": 1.5, "last": 1.1}
STEER_RULE = LOADER_RULE

# Forklift tables: pallets (x, z, height of the stack it stands on), destinations (x, z), timed.
FORKLIFT = [
    ([(0, 12, 0)], [(8, 20)], False),                               # 1: the tutorial
    ([(0, 12, 0)], [(-8, 22)], False),
    ([(0, 12, 0), (3, 12, 0)], [(8, 22), (10, 22)], False),
    ([(0, 14, 0), (4, 14, 0)], [(-8, 24), (-10, 24)], False),
    ([(0, 14, 0), (4, 14, 0)], [(8, 24), (10, 24)], False),         # 5: the second job's camera
    ([(0, 14, 0), (4, 14, 0), (8, 14, 0)], [(-8, 26), (-10, 26), (-12, 26)], False),
    ([(0, 16, 0), (4, 16, 0), (8, 16, 0)], [(8, 26), (10, 26), (12, 26)], False),
    ([(0, 16, 0.9), (4, 16, 0), (8, 16, 0.9)], [(-8, 28), (-10, 28), (-12, 28)], False),
    ([(0, 16, 0.9), (4, 16, 0.9), (8, 16, 0)], [(8, 28), (10, 28), (12, 28)], True),
    ([(0, 18, 0.9), (4, 18, 0.9), (8, 18, 0.9)], [(-8, 30), (-10, 30), (-12, 30)], True),
    ([(0, 18, 0), (3, 18, 0.9), (6, 18, 0), (9, 18, 0.9)], [(8, 30), (10, 30), (12, 30), (14, 30)], True),
    ([(0, 18, 0.9), (3, 18, 0.9), (6, 18, 0), (9, 18, 0.9)], [(-8, 30), (-10, 30), (-12, 30), (-14, 30)], True),
    ([(0, 20, 0.9), (3, 20, 0.9), (6, 20, 0.9), (9, 20, 0.9)], [(8, 32), (10, 32), (12, 32), (14, 32)], True),
    ([(0, 20, 0.9), (3, 20, 0.9), (6, 20, 0.9), (9, 20, 0.9)], [(-8, 32), (-10, 32), (-12, 32), (-14, 32)], True),
    ([(0, 20, 0.9), (3, 20, 0.9), (6, 20, 0.9), (9, 20, 0.9), (12, 20, 0)], [(8, 34), (10, 34), (12, 34), (14, 34), (16, 34)], True),
    ([(0, 22, 0.9), (3, 22, 0.9), (6, 22, 0.9), (9, 22, 0.9), (12, 22, 0.9)], [(-8, 34), (-10, 34), (-12, 34), (-14, 34), (-16, 34)], True),
    ([(0, 22, 0.9), (3, 22, 0.9), (6, 22, 0.9), (9, 22, 0.9), (12, 22, 0.9)], [(8, 36), (10, 36), (12, 36), (14, 36), (16, 36)], True),
]
# Forklift: half a second a metre from the spawn to each pallet and on to its place, 20 s a load (a
# pallet squared on to, lifted and set down; one more for the forks up to a stack and back); the
# allowance tightens from 2 to 1.4.
FORKLIFT_RULE = {"base": 30, "perMetre": 0.5, "perLoad": 20, "first": 2.0, "last": 1.4}

PICK_Z = 10
# Where the forks' trigger rides ahead of the forklift's origin, and its height: the parking pose
# puts the forks under the pallet (or the pallet over its place), and each zone lies just short of
# it, so that the forklift is squared on by less than two metres. A pallet carries its pick-up zone
# and a place its drop zone, so only the zones of the pallet in hand are live.
FORKS_AHEAD, RIDE_Y = 1.77, 0.6
# Opened-out stone rows of the later loader levels: (layout, metres between stones), by level.
# Level 10's row turns to face the funnel; the narrower funnels of levels 11 and 13 get the stones
# in front of them.
LAYOUTS = {(4, 10): ("facing", 1.6), (4, 11): ("ahead", 1.2), (4, 13): ("ahead", 1.6)}
LAYOUTS.update({(6, n): v for (m, n), v in list(LAYOUTS.items()) if m == 4})
# The steering loader's first level says how it is driven.
FIRST_WORDS = {6: "Steer to the stones, scoop them and tip them into the truck"}


def timer(seconds):
    return {"useTimer": True, "CarBustedtimer": seconds} if seconds else {}


def loader_work(row):
    """(metres, loads, words) of a loader level: to the stones, then a round trip a bucketful."""
    stones, count, (bx, bz), kind, barriers, timed = row
    trip, trips = math.hypot(bx, bz - PICK_Z), math.ceil(count / BUCKET_STONES)
    if kind == "truck":
        return PICK_Z + 2 * trip * trips, count + trips, f"{count} stones lifted into a truck {trip:.0f} m away"
    return PICK_Z + 2 * trip * trips, count, f"{count} stones pushed into a trench {trip:.0f} m away"


def forklift_work(row):
    """(metres, loads, words) of a forklift level: spawn to each pallet and on to its place in turn."""
    pallets, dests, timed = row
    at, metres = (0, 0), 0.0
    for (x, z, h), (dx, dz) in zip(pallets, dests):
        metres += math.hypot(x - at[0], z - at[1]) + math.hypot(dx - x, dz - z)
        at = (dx, dz)
    stacked = sum(1 for p in pallets if p[2])
    k = len(dests)
    return metres, k + stacked, f"{k} pallet{'s' if k > 1 else ''} ({stacked} from stacks) carried {metres:.0f} m"


def countdowns(mode, rule, rows, work):
    # Metres as the table stores them, so that a countdown recomputed from the table agrees.
    rows = [dict(zip(("metres", "loads", "work"), work(r)), level=n, timed=r[-1]) for n, r in enumerate(rows, 1)]
    for r in rows:
        r["metres"] = round(r["metres"], 1)
    return countdown.table_file(mode, rule, rows)


def loader_level(mode, n, row, title, seconds):
    stones, count, (bx, bz), kind, barriers, timed = row
    # From level 6 on, two spare stones: one wedged against a wall must not make a level unwinnable.
    if n >= 6:
        stones += 2
    name = f"mode{mode}lvl{n}"
    data = {"loader": 1, "ControlRequired": True, "loadingArea": True, "stoncountr": True,
            "StonePack1": "./Stones1", "StonePack2": "./Stones2", "StonePack3": "./Stones3",
            "loaderfirstArrows": "./FirstArrows", "loaderPickArrows": "./PickArrows",
            "loaderDropArrows": "./DropArrows",
            "Instruction": f"Push {count} stones into the trench" if kind == "trench" else
            f"Scoop {count} stones, lift them and tip them into the truck",
            **timer(seconds)}
    if n == 1 and mode in FIRST_WORDS:
        data["Instruction"] = FIRST_WORDS[mode]
    # Counted stones lie in a row across the pick area, in front of the blade. Where the bay stands
    # well off to the side behind a long funnel, the row opens out so that each stone has its own
    # clear run: turned to face the funnel's mouth ("facing"), or with the pick area moved in front
    # of the mouth ("ahead").
    layout, spacing = LAYOUTS.get((mode, n), ("row", 0.8))
    px = bx if layout == "ahead" else 0
    start, step = [-(stones - 1) * 0.4, 0.35, PICK_Z], [0.8, 0, 0]
    if layout == "ahead":
        start, step = [px - (stones - 1) / 2 * spacing, 0.35, PICK_Z], [spacing, 0, 0]
    elif layout == "facing":
        mx, mz = bx, bz - 3.5 - 2.2 * barriers - 4
        length = math.hypot(mx, mz - PICK_Z)
        ax, az = (mz - PICK_Z) / length * spacing, -mx / length * spacing  # across the run
        start = [round(-(stones - 1) / 2 * ax, 3), 0.35, round(PICK_Z - (stones - 1) / 2 * az, 3)]
        step = [round(ax, 3), 0, round(az, 3)]
    children = [
        {"name": "Stones1", "children": [{"repeat": {"count": stones, "template": "LooseStone", "name": "Stone{i}",
                                                       "layout": {"start": start, "step": step}}}]},
        {"name": "Stones2", "children": [{"template": "LooseStone", "name": "Extra", "transform": {"position": [px - 3.5, 0.35, PICK_Z + 2]}}]},
        {"name": "Stones3", "children": [{"template": "LooseStone", "name": "Extra", "transform": {"position": [px + 3.5, 0.35, PICK_Z + 2]}}]},
        {"template": "PickArea", "name": "PickArea", "transform": {"position": [px, 0, PICK_Z]}},
        {"template": "TruckBay" if kind == "truck" else "DropBay", "name": "DropBay", "transform": {"position": [bx, 0, bz]},
         "overrides": {"loaderstonecounter": {"countstones": count}, **({"/Back": {"transform": {"position": [0, 0.15, 2.2], "scale": [5.4, 0.3, 0.4]}}} if kind == "trench" else {})}},
        {"template": "Arrow", "name": "FirstArrows", "transform": {"position": [px, 4, PICK_Z]}},
        {"template": "Arrow", "name": "PickArrows", "active": False, "transform": {"position": [px, 4, PICK_Z]}},
        {"template": "Arrow", "name": "DropArrows", "active": False, "transform": {"position": [bx, 4, bz]}},
    ]
    # The bulldozer's pick and drop zones switch the bay counter's phase; the first level is the
    # tutorial and shows its hints under the arm and blade sliders.
    tutor = {"picktrig": "../pick", "droptrig": "../drop", "LDScounter": "../DropBay"}
    if n == 1:
        tutor.update({"tutorial": True, "catBktrotateUp": "../TutorHints/BucketUp", "catArmrotateUp": "../TutorHints/ArmUp",
                      "catBktrotateDown": "../TutorHints/BucketDown", "catArmrotateDown": "../TutorHints/ArmDown"})
        children.append({"template": "TutorHints", "name": "TutorHints"})
    children.append({"template": "TutorZone", "name": "pick", "transform": {"position": [px, 0, PICK_Z - 4.5]},
                     "overrides": {"catterpilarTutor": tutor}})
    children.append({"template": "TutorZone", "name": "drop", "transform": {"position": [bx, 0, bz - 3]},
                     "overrides": {"catterpilarTutor": tutor, "BoxCollider": {"size": [5, 2, 1]}}})
    if barriers:
        # Barriers funnel the way into the bay, longer and narrower level by level.
        gap = 9 - barriers
        children.append({"repeat": {"count": barriers, "template": "Barrier", "name": "BarrierL{i}",
                                    "layout": {"start": [bx - gap / 2 - 1, 0, bz - 3.5], "step": [0, 0, -2.2]},
                                    "transform": {"rotation": [0, 90, 0]}}})
        children.append({"repeat": {"count": barriers, "template": "Barrier", "name": "BarrierR{i}",
                                    "layout": {"start": [bx + gap / 2 + 1, 0, bz - 3.5], "step": [0, 0, -2.2]},
                                    "transform": {"rotation": [0, 90, 0]}}})
    return name, title, {"objects": [{"template": "LevelData", "name": name,
                                      "overrides": {"levelData": data, "/SpawnPoint": {"transform": {"position": [0, 0.6, 0]}}},
                                      "children": children}]}


def parking_zone(name, tag, h, parked):
    """A zone in front of a pallet standing h high (or of a place), parking the forklift squared on to
    it; none where the level leaves the parking to the player."""
    if not parked:
        return []
    zone_z = -1.1 if tag == "picktrig" else -2.6
    return [{"template": "PalletZone", "name": name, "tag": tag, "transform": {"position": [0, 0, zone_z]},
             "overrides": {"/ForkliftPos": {"transform": {"position": [0, round(RIDE_Y - h, 3), round(-FORKS_AHEAD - zone_z, 3)]}}}}]


def forklift_level(n, row, seconds):
    pallets, dests, timed = row
    name = f"mode3lvl{n}"
    k = len(dests)
    data = {"Forklift": 1, "ControlRequired": True, "forkliftArea": True, "tuorial": n == 1,
            "palletdestination": [f"./Destination{i + 1}" for i in range(k)],
            # One entry more than the destinations: shown after the last delivery.
            "Pallets": [f"./Pallet{i + 1}" for i in range(k)] + ["./Done"],
            "pickparrw": [f"./PickArrow{i + 1}" for i in range(k)] + ["./Done"],
            "droparrw": [f"./DropArrow{i + 1}" for i in range(k)],
            "Instruction": f"Carry {k} pallets to the marked places" if k > 1 else
            "Lift the pallet and carry it to the marked place",
            **timer(seconds)}
    children = [{"name": "Done", "active": False}]
    # The untimed levels, where the player learns the forks, park the forklift at each pallet and place.
    parked = not seconds
    for i, (x, z, h) in enumerate(pallets):
        if h:
            children.append({"template": "Block", "name": f"Stack{i + 1}",
                             "transform": {"position": [x, h / 2, z], "scale": [1.3, h, 1.1]}})
        children.append({"template": "PalletJob", "name": f"Pallet{i + 1}", "active": i == 0,
                         "transform": {"position": [x, h, z]}, "children": parking_zone("PickZone", "picktrig", h, parked)})
        children.append({"template": "Arrow", "name": f"PickArrow{i + 1}", "active": i == 0,
                         "transform": {"position": [x, h + 3, z]}})
    for i, (x, z) in enumerate(dests):
        children.append({"template": "Destination", "name": f"Destination{i + 1}", "transform": {"position": [x, 0, z]},
                         "children": parking_zone("DropZone", "droptrig", 0, parked)})
        children.append({"template": "Arrow", "name": f"DropArrow{i + 1}", "active": False,
                         "transform": {"position": [x, 3, z]}})
    return name, f"Forklift, level {n}", {"objects": [{"template": "LevelData", "name": name,
                                                       "overrides": {"levelData": data, "/SpawnPoint": {"transform": {"position": [0, 0.6, 0]}}},
                                                       "children": children}]}


def scene_file(name, title, doc):
    text = f"// {title}. Written by tools/make_vehicle_levels.py from its level tables.\n" + json.dumps(doc, indent=1) + "\n"
    return os.path.join(OUT, name + ".json"), text


def files():
    out = []
    for mode, rule, rows, label in ((4, LOADER_RULE, LOADER, "Loader"), (6, STEER_RULE, STEER, "Steering loader")):
        path, table = countdowns(mode, rule, rows, loader_work)
        out.append((path, table))
        for n, row in enumerate(rows, 1):
            out.append(scene_file(*loader_level(mode, n, row, f"{label}, level {n}", countdown.seconds_of(table, n))))
    path, table = countdowns(3, FORKLIFT_RULE, FORKLIFT, forklift_work)
    out.append((path, table))
    for n, row in enumerate(FORKLIFT, 1):
        out.append(scene_file(*forklift_level(n, row, countdown.seconds_of(table, n))))
    return out


def main():
    return write_all(files(), "tools/make_vehicle_levels.py")


if __name__ == "__main__":
    sys.exit(main())
