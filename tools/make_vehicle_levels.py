#!/usr/bin/env python3
"""Writes the loader (mode 4), steering-loader (mode 6) and forklift (mode 3) level scenes from the
level tables below. Each level file lists only its instances and their few differing values; the
structures come from content/templates/loader/* and content/templates/forklift/*. Loader levels get
the bulldozer tutorial's pick and drop zones (with its hints in level 1); in the untimed forklift
levels the pallets and places carry the pick-up and drop zones that park the forklift.

Run from the repository root: tools/make_vehicle_levels.py
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "levels")

# Loader tables: stones lying in the pick area, stones the bay counts, where the bay stands
# (x, z), the bay's kind, barriers between pick and drop, countdown seconds (0: none).
LOADER = [
    # stones, count, bay (x, z), kind, barriers, timer
    (3, 3, (0, 24), "truck", 0, 0),       # 1: straight ahead, the tutorial
    (4, 4, (0, 26), "truck", 0, 0),
    (5, 5, (5, 26), "truck", 0, 0),
    (5, 5, (-6, 28), "trench", 0, 0),
    (6, 5, (6, 28), "trench", 1, 0),
    (6, 6, (-6, 30), "truck", 1, 0),
    (2, 1, (0, 24), "restart", 0, 0),     # 7: the drive-in bay that opens level 8
    (6, 6, (0, 30), "trench", 2, 0),
    (7, 6, (8, 30), "truck", 2, 0),
    (7, 7, (-8, 30), "trench", 2, 300),
    (8, 7, (8, 32), "truck", 3, 300),
    (8, 8, (-8, 32), "trench", 3, 270),
    (9, 8, (10, 32), "truck", 3, 330),    # 13: the longest straight push yet, a minute more
    (9, 9, (-10, 34), "trench", 4, 240),
    (10, 9, (10, 34), "truck", 4, 240),
    (10, 10, (0, 36), "trench", 4, 210),
]
# The steering loader plays the same jobs, and one more at the end.
STEER = LOADER[:6] + [(6, 6, (0, 26), "truck", 1, 0)] + LOADER[7:] + [(11, 10, (-10, 36), "truck", 4, 210)]

# Forklift tables: pallets (x, z, height of the stack it stands on), destinations (x, z), timer.
# The countdown allows a careful driver about a minute a pallet at first, tightening level by
# level; five pallets (15 on) get five careful minutes before the time tightens again, and the
# last job, the longest hauls with every pallet on a stack, has five minutes again.
FORKLIFT = [
    ([(0, 12, 0)], [(8, 20)], 0),                                   # 1: the tutorial
    ([(0, 12, 0)], [(-8, 22)], 0),
    ([(0, 12, 0), (3, 12, 0)], [(8, 22), (10, 22)], 0),
    ([(0, 14, 0), (4, 14, 0)], [(-8, 24), (-10, 24)], 0),
    ([(0, 14, 0), (4, 14, 0)], [(8, 24), (10, 24)], 0),             # 5: the second job's camera
    ([(0, 14, 0), (4, 14, 0), (8, 14, 0)], [(-8, 26), (-10, 26), (-12, 26)], 0),
    ([(0, 16, 0), (4, 16, 0), (8, 16, 0)], [(8, 26), (10, 26), (12, 26)], 0),
    ([(0, 16, 0.9), (4, 16, 0), (8, 16, 0.9)], [(-8, 28), (-10, 28), (-12, 28)], 0),
    ([(0, 16, 0.9), (4, 16, 0.9), (8, 16, 0)], [(8, 28), (10, 28), (12, 28)], 300),
    ([(0, 18, 0.9), (4, 18, 0.9), (8, 18, 0.9)], [(-8, 30), (-10, 30), (-12, 30)], 300),
    ([(0, 18, 0), (3, 18, 0.9), (6, 18, 0), (9, 18, 0.9)], [(8, 30), (10, 30), (12, 30), (14, 30)], 300),
    ([(0, 18, 0.9), (3, 18, 0.9), (6, 18, 0), (9, 18, 0.9)], [(-8, 30), (-10, 30), (-12, 30), (-14, 30)], 270),
    ([(0, 20, 0.9), (3, 20, 0.9), (6, 20, 0.9), (9, 20, 0.9)], [(8, 32), (10, 32), (12, 32), (14, 32)], 270),
    ([(0, 20, 0.9), (3, 20, 0.9), (6, 20, 0.9), (9, 20, 0.9)], [(-8, 32), (-10, 32), (-12, 32), (-14, 32)], 240),
    ([(0, 20, 0.9), (3, 20, 0.9), (6, 20, 0.9), (9, 20, 0.9), (12, 20, 0)], [(8, 34), (10, 34), (12, 34), (14, 34), (16, 34)], 300),
    ([(0, 22, 0.9), (3, 22, 0.9), (6, 22, 0.9), (9, 22, 0.9), (12, 22, 0.9)], [(-8, 34), (-10, 34), (-12, 34), (-14, 34), (-16, 34)], 270),
    ([(0, 22, 0.9), (3, 22, 0.9), (6, 22, 0.9), (9, 22, 0.9), (12, 22, 0.9)], [(8, 36), (10, 36), (12, 36), (14, 36), (16, 36)], 300),
]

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
# The first level of each mode keeps the words the menu and its tests know.
FIRST_WORDS = {3: "Drive to the yard and lift the pallet", 4: "Scoop the stones into the bay",
               6: "Steer to the stones and scoop them"}  # the pick area's centre, ahead of the spawn point


def timer(seconds):
    return {"useTimer": True, "CarBustedtimer": seconds} if seconds else {}


def loader_level(mode, n, row, title):
    stones, count, (bx, bz), kind, barriers, seconds = row
    # From level 6 on, two spare stones: one wedged against a wall must not make a level unwinnable.
    if n >= 6 and kind != "restart":
        stones += 2
    name = f"mode{mode}lvl{n}"
    data = {"loader": 1, "ControlRequired": True, "loadingArea": True, "stoncountr": True,
            "StonePack1": "./Stones1", "StonePack2": "./Stones2", "StonePack3": "./Stones3",
            "loaderfirstArrows": "./FirstArrows", "loaderPickArrows": "./PickArrows",
            "loaderDropArrows": "./DropArrows",
            "Instruction": "Drive into the bay" if kind == "restart" else
            f"Push {count} stone{'s' if count > 1 else ''} into the {'trench' if kind == 'trench' else 'truck'}",
            **timer(seconds)}
    if n == 1:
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
        {"template": "DropBay", "name": "DropBay", "transform": {"position": [bx, 0, bz]},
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


def forklift_level(n, row):
    pallets, dests, seconds = row
    name = f"mode3lvl{n}"
    k = len(dests)
    data = {"Forklift": 1, "ControlRequired": True, "forkliftArea": True, "tuorial": n == 1,
            "palletdestination": [f"./Destination{i + 1}" for i in range(k)],
            # One entry more than the destinations: shown after the last delivery.
            "Pallets": [f"./Pallet{i + 1}" for i in range(k)] + ["./Done"],
            "pickparrw": [f"./PickArrow{i + 1}" for i in range(k)] + ["./Done"],
            "droparrw": [f"./DropArrow{i + 1}" for i in range(k)],
            "Instruction": f"Carry {k} pallet{'s' if k > 1 else ''} to the marked place{'s' if k > 1 else ''}",
            **timer(seconds)}
    if n == 1:
        data["Instruction"] = FIRST_WORDS[3]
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


def write(name, title, doc):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        f.write(f"// {title}. Written by tools/make_vehicle_levels.py from its level tables.\n")
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    for n, row in enumerate(LOADER, 1):
        write(*loader_level(4, n, row, f"Loader, level {n}"))
    for n, row in enumerate(STEER, 1):
        write(*loader_level(6, n, row, f"Steering loader, level {n}"))
    for n, row in enumerate(FORKLIFT, 1):
        write(*forklift_level(n, row))


if __name__ == "__main__":
    main()
