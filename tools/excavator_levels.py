#!/usr/bin/env python3
"""Writes the excavator modes' level scenes from tools/excavator_levels.json.

Usage: excavator_levels.py [--check]   (--check: exit 1 when a written scene is out of date)
"""
import json
import math
import pathlib
import sys

import countdown
from generated import write_all

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "tools" / "excavator_levels.json"
OUT = ROOT / "content" / "scenes" / "levels"
MODE_NAMES = {"1": "Auto excavator", "2": "Manual excavator", "7": "Steering excavator"}


def at(angle, radius, centre=(0, 0)):
    a = math.radians(angle)
    return [round(centre[0] + radius * math.sin(a), 3), 0, round(centre[1] + radius * math.cos(a), 3)]


# The hints every tutorial zone of a level points at, in the level's own hint canvas.
HINTS = ["boomdown", "boomup", "armrotatdown", "armrotatup", "bucketdown", "bucketup", "LeftRight"]
# Manual tutorials: the drop zone lies behind the machine, where it stops backing up.
MANUAL_DROP_ZONE_Z = -5.8
MANUAL_DROP_STOP_Z = -2.5


def tutorial_parts(kind):
    """The tutorial of a first level: its zones (children of the level root), the hint canvas (a
    second root), where the machine starts and where the drops are measured from."""
    hints = {h: f"/TutorialCanvas/{h}" for h in HINTS}
    if kind == "auto":
        # The player drives a few metres into the zone, where the machine is set in the dig pose
        # at the middle of the site; one zone runs both halves of the lesson.
        zone = {"template": "TutorialZone", "name": "Tutorial",
                "components": {"Excvtrtutorial": dict(hints, Level4tutrpick=True, Racepointer="./Pointer",
                                                      dummypos="./DummyPos",
                                                      cam360anglepanel="/TutorialCanvas/cam360anglepanel")}}
        canvas = {"template": "AutoExcavatorHints", "name": "TutorialCanvas"}
        return [zone], canvas, [0, 0.6, -6], (0, 0)
    # Manual: the machine starts in the pick-up zone and backs up into the drop zone behind it.
    pick = {"template": "TutorialZone", "name": "PickTutorial",
            "overrides": {"BoxCollider": {"size": [5, 3, 6]}},
            "components": {"manualexvtrtutor": dict(hints, Level4tutrpick=True, picktrigcolidr=".")}}
    drop = {"template": "TutorialZone", "name": "DropTutorial", "transform": {"position": [0, 0, MANUAL_DROP_ZONE_Z]},
            "overrides": {"BoxCollider": {"size": [5, 3, 2]}, "/Pointer": {"active": True},
                          "/Pointer/Arrow": {"active": False}},
            "components": {"manualexvtrtutor": dict(hints, Level4tutrdrop=True, droptricgcolidr=".")}}
    canvas = {"template": "ManualExcavatorHints", "name": "TutorialCanvas"}
    # It starts at its resting height: the zone holds it from the first physics step on.
    return [pick, drop], canvas, [0, 0.4, 0], (0, MANUAL_DROP_STOP_Z)


def swing_metres(legs, reach):
    """The bucket's path along its swings: from the first pile on, each leg the shorter arc at the
    reach."""
    def arc(a, b):
        d = abs(b - a) % 360
        return math.radians(min(d, 360 - d)) * reach
    return sum(arc(a, b) for a, b in legs)


def work(row, reach):
    """(loads, metres, words) of a level's work for the countdown rule."""
    if "stones" in row:
        pile, drop, count = row["stones"]
        # Two stones a trip at best: each trip swings out to the skip and back.
        trips = (count + 1) // 2
        return count, swing_metres([(pile, drop), (drop, pile)] * trips, reach["drop"]), f"scoop {count} stones into the skip"
    loads = row["loads"]
    legs = []
    for i, (pile, drop) in enumerate(loads):
        legs.append((pile, drop))
        if i + 1 < len(loads):
            legs.append((drop, loads[i + 1][0]))
    n = len(loads)
    return n, swing_metres(legs, reach["drop"]), f"dig {n} load{'s' if n > 1 else ''} of soil into the skip"


def stone_scene(mode, number, row, mode_def, reach, timer):
    """A stone level: scoop stones from a heap and drop them in a skip until its counter runs out."""
    name = f"mode{mode}lvl{number}"
    pile, drop, count = row["stones"]
    say = row.get("say", f"Scoop {count} stones into the skip: {mode_def['verb']}")
    data = {mode_def["flag"]: 1, "ControlRequired": True, "ExvtrArea": True, "excavatorpickdrops": 0,
            "Instruction": say, "Pick": [], "PickArrows": [], "DropTrigger": [], "DropArrows": [], "Drop": [],
            "manaualExvtrPick": ["./Stones"], "manaualExvtrDrop": ["./Target/Zone"],
            "manaualExvtrPickArrows": "./Stones/Arrow", "manaualExvtrDropArrows": "./Target/Arrow"}
    if timer:
        data["useTimer"] = True
        data["CarBustedtimer"] = timer
    # The heap lies past the resting bucket, where the lowered bucket with the arm out scoops, its
    # rows square to the bucket; the skip stands at the raised bucket's reach.
    children = [{"template": "StonePile", "name": "Stones", "transform": {"position": at(pile, reach["stones"]), "rotation": [0, pile, 0]}},
                {"template": "StoneDrop", "name": "Target", "transform": {"position": at(drop, reach["drop"]), "rotation": [0, drop, 0]},
                 "overrides": {"/Zone": {"stonecounter": {"countstones": count}}}}]
    level = {"template": "LevelData", "name": name,
             "overrides": {"levelData": data, "/SpawnPoint": {"transform": {"position": [0, 0.6, 0]}}},
             "children": children}
    head = f"// {MODE_NAMES[mode]}, level {number}: {say}. Written by tools/excavator_levels.py.\n"
    return name, head + json.dumps({"objects": [level]}, indent=1) + "\n"


def scene(mode, number, row, mode_def, reach, timer):
    if "stones" in row:
        return stone_scene(mode, number, row, mode_def, reach, timer)
    name = f"mode{mode}lvl{number}"
    loads = row["loads"]
    n = len(loads)
    say = row.get("say", f"Dig {n} load{'s' if n > 1 else ''} of soil into the skip: {mode_def['verb']}")
    data = {mode_def["flag"]: 1, "ControlRequired": True, "ExvtrArea": True, "excavatorpickdrops": n,
            "Instruction": say,
            "Pick": [f"./Pile{i}/Pile" for i in range(n)],
            "PickArrows": [f"./Pile{i}/Arrow" for i in range(n)] + ["./Done"],
            "DropTrigger": [f"./Drop{i}/Trigger" for i in range(n)],
            "DropArrows": [f"./Drop{i}/Arrow" for i in range(n)],
            "Drop": [f"./Drop{i}/Load" for i in range(n)]}
    data.update(row.get("extra", {}))
    if timer:
        data["useTimer"] = True
        data["CarBustedtimer"] = timer
    children = []
    roots = []
    spawn = [0, 0.6, 0]
    drop_centre = (0, 0)
    if row.get("tutorial"):
        zones, canvas, spawn, drop_centre = tutorial_parts(row["tutorial"])
        children += zones
        roots.append(canvas)
    for i, (pile, drop) in enumerate(loads):
        children.append({"template": "SoilPit", "name": f"Pile{i}",
                         "transform": {"position": at(pile, reach["pile"]), "rotation": [0, pile, 0]}})
        children.append({"template": "Skip", "name": f"Drop{i}",
                         "transform": {"position": at(drop, reach["drop"], drop_centre), "rotation": [0, drop, 0]}})
    children.append({"name": "Done", "active": False})
    if row.get("camAngle"):
        # The manual excavator's first level turns its cab camera to a second viewpoint at once.
        children.append({"name": "CamAngle", "tag": "CamangleChange", "layer": 15, "transform": {"position": [0, 1.5, 0]},
                         "components": {"BoxCollider": {"isTrigger": True, "size": [4, 3, 4]}}})
    level = {"template": "LevelData", "name": name,
             "overrides": {"levelData": data, "/SpawnPoint": {"transform": {"position": spawn}}},
             "children": children}
    head = f"// {MODE_NAMES[mode]}, level {number}: {say}. Written by tools/excavator_levels.py.\n"
    return name, head + json.dumps({"objects": [level] + roots}, indent=1, ensure_ascii=False) + "\n"


def main():
    table = json.loads(TABLE.read_text())
    reach = table["reach"]

    def files():
        for mode, mode_def in table["modes"].items():
            rule = mode_def["countdown"]["rule"]
            rows = []
            for number, row in enumerate(mode_def["levels"], start=1):
                loads, metres, words = work(row, reach)
                rows.append({"level": number, "work": words, "metres": metres, "loads": loads,
                             "timed": bool(row.get("timed"))})
            path, text = countdown.table_file(int(mode), rule, rows)
            yield path, text
            for number, row in enumerate(mode_def["levels"], start=1):
                timer = countdown.seconds_of(text, number)
                name, text_ = scene(mode, number, row, mode_def, reach, timer)
                yield OUT / f"{name}.json", text_

    return write_all(files(), "tools/excavator_levels.py")

if __name__ == "__main__":
    sys.exit(main())
