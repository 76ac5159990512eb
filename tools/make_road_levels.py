#!/usr/bin/env python3
"""Writes the road-construction level scenes (mode 11) from the level table below. Each level
lists its machine, its road pieces, bollards, barriers, checkpoints and the zone or bay that ends it;
the structures come from content/templates/road/*.

Run from the repository root: tools/make_road_levels.py [--check]
(--check: exit 1 when a written scene is out of date)
"""
import json
import pathlib
import sys

import countdown
from generated import write_all

OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "scenes" / "levels"

# The machine of a level: its levelData flags. A truck carries the next machine to the site.
MACHINES = {
    "truck": {"Truck": 1},
    "loader": {"loader": 1},
    "drill": {"Excavator": 1, "Drill": True, "ControlRequired": True},
    "paver": {"Paver": 1},
    "roller": {"Roller": 1},
    "painter": {"Painter": 1},
}

# One row a level, in order. pieces: (tag, count, first z, step); "drilled" pieces lie broken
# already, each with its rubble. bollards, gates (barriers that lift) and checkpoints: z along the
# road; weave: the pieces lie this far left and right of the middle in turn, so only a machine
# steered over each one works them all. finish: the z of the zone that ends the level (tag
# "levelfinish"); bay: instead, the z of the bay (UnloadBay, facing up the road) where the truck
# hauling a machine parks square and stopped, and the Unload button puts the machine down, ending
# the level; slide: the two landslide heaps. say: the goal; tell: the line shown while the work is
# under way ({done} and {count} filled in); done: the line once it is done. A level with work arms
# its end zone only once the work is done, judged from the road itself.
LEVELS = [
    dict(machine="truck", cargo="dummyloader", say="Bring the loader up the mountain road, park in the bay and unload",
         bay=50, falling=True, cut=True),
    dict(machine="loader", say="Push the landslide off the road: first the near heap, then the far one",
         tell=("Push the near heap's rocks off the road with the blade ({done} of {count} off)",
               "Now push the far heap off the road too ({done} of {count} rocks off)"),
         done="The road is clear: drive on to the green zone", slide=(60, 72), cut=True),
    dict(machine="truck", cargo="dummyecxcavator", say="Bring the drill excavator through the barrier, park in the bay and unload",
         gates=[40], bay=70),
    dict(machine="drill", say="Drill out the 4 cracked road pieces, then drive to the green zone",
         tell="Lower the drill onto each crack (I), hold Run drill (B): {done} of {count} drilled",
         done="All pieces drilled: raise the drill (K) and drive to the green zone",
         pieces=("RoadDrill", 4, 18, 10), finish=64),
    dict(machine="loader", say="Clear the 5 drilled road pieces and take the rubble to the dump",
         tell="Push the rubble into the dump at the end of the road: {done} of {count} in",
         done="Rubble dumped: drive into the green zone",
         pieces=("drilled", 5, 16, 9), dump=73, finish=66, cut=True),
    dict(machine="truck", cargo="dummypaver", say="Bring the paver past the bollards, park in the bay and unload",
         bollards=[40, 62], bay=82, cut=True),
    dict(machine="truck", say="Haul the asphalt through the barrier and every gate to the paver",
         gates=[30], checkpoints=[50, 70], finish=95),
    dict(machine="roller", say="Roll the base course: drive through every gate",
         checkpoints=[20, 40, 60, 80], finish=100),
    dict(machine="paver", say="Pave the 6 marked road pieces",
         tell="Steer the paver's screed over every orange patch: {done} of {count} paved",
         done="All paved: drive on to the green zone", pieces=("RoadPaver", 6, 15, 12), weave=1.5, finish=90),
    dict(machine="truck", cargo="dummyroller", say="Bring the roller past the barrier and the bollards, park in the bay and unload",
         gates=[30], bollards=[55, 78], bay=100),
    dict(machine="paver", say="Lay the new surface on all 8 road pieces",
         tell="Lay the new surface on every orange patch: {done} of {count} done",
         done="New surface laid: drive on to the green zone", pieces=("RoadPaver", 8, 12, 12), weave=1.5,
         bollards=[], finish=112),
    dict(machine="truck", cargo="dummyroadpainter", say="Bring the line painter along the new road, park in the bay and unload",
         bollards=[30, 52, 74], gates=[92], bay=115),
    dict(machine="painter", say="Paint the centre line on all 8 road pieces",
         tell="Run the spray nozzle down every orange line: {done} of {count} painted",
         done="Line painted: drive on to the green zone", pieces=("line", 8, 14, 12),
         bollards=[], finish=115),
    dict(machine="roller", say="Roll the new road: every gate, and mind the bollards",
         checkpoints=[20, 45, 70, 95], bollards=[32, 58, 84], finish=118),
    dict(machine="truck", say="Test drive the repaired road through every gate",
         checkpoints=[25, 55, 85, 110], bollards=[40, 70, 98], gates=[15, 120], finish=125),
    dict(machine="truck", say="Open the road: the whole run, every gate and bollard",
         checkpoints=[18, 38, 58, 78, 98, 116], bollards=[28, 48, 68, 88, 106], gates=[10, 120], finish=126),
]

# The countdown rule of this mode (tools/countdown.py). Road levels run without a clock (the level
# manager hides the time panel in this mode), so every countdown is 0; the constants say what a
# clock would allow: 2 s a metre of the road driven, 12 s a piece or rock worked, tightening from
# twice that to 1.4 times through the mode.
RULE = {"base": 20, "perMetre": 2.0, "perLoad": 12, "first": 2.0, "last": 1.4}

# Pieces of each kind: the template's tag and the looks of its three children.
PIECE_KINDS = {
    # to be paved: an orange marking that fades to white once paved
    "RoadPaver": ("RoadPaver", {}),
    # to be painted: a narrow orange centre line that fades to white
    "line": ("RoadPaver", {"/Marking": {"transform": {"position": [0, 0.05, 0], "rotation": [90, 0, 0],
                                                      "scale": [7.5, 50, 1]}}}),
    # to be drilled: the orange crack mark (child 2) shows; the drilled patch (child 0) is off
    "RoadDrill": ("RoadDrill", {"/Marking": {"SpriteRenderer": {"enabled": False, "color": "#3A3430FF",
                                                                 "sortingOrder": 1}},
                                "/Marking2": {"transform": {"position": [0, 0.05, 0], "rotation": [90, 0, 0],
                                                            "scale": [65, 50, 1]},
                                              "SpriteRenderer": {"enabled": True, "color": "#F08C1EFF"}}}),
    # drilled already (level 5): the patch and the rubble show
    "drilled": ("RoadDrill", {"/Marking": {"SpriteRenderer": {"color": "#3A3430FF"}},
                              "/Drilled": {"active": True}}),
}


def pos(x, y, z):
    return {"position": [x, y, z]}


# The rocks of a landslide heap: x across the road, z from the heap's line, and scale.
HEAP = [(-2.4, -2.0, 1.5), (0.3, 1.0, 1.8), (2.6, -1.0, 1.3)]


def loose(name, at, scale, seed, look, mass, rolls=False):
    """A loose rock or slab of rubble a blade pushes. A slab slides and stops where the blade leaves
    it; a boulder rolls over the kerb, and its drag stops it soon after."""
    shape = ({"SphereCollider": {"radius": 0.45}, "Rigidbody": {"mass": mass, "drag": 0.6, "angularDrag": 3}}
             if rolls else {"BoxCollider": {"size": [0.9, 0.7, 0.9]}, "Rigidbody": {"mass": mass}})
    return {"name": name, "transform": {"position": at, "scale": scale},
            "components": {"ProceduralMesh": {"parts": [f"rock r=0.5 seed={seed} rough=0.3 smooth seg=12"]},
                           "MeshRenderer": {"sharedMaterial": f"asset:{look}"}, **shape}}


def landslide(name, tag, z, completes):
    """A landslide heap across the road (loose rocks a blade pushes aside) and its zone, armed once
    the heap is off the road."""
    zone = {"template": "TaskZone", "name": name, "tag": tag, "transform": pos(0, 0, z), "active": False,
            "components": {"LandSlideRemove": {
                "Arrows": [f"../{name}Side/ArrowL", f"../{name}Side/ArrowR"],
                "Landslidemove": f"../{name}Dust"}}}
    road = {"name": f"{name}Road", "transform": pos(0, 0, z), "children": [
        loose(f"Rock{n}", [x, 0.45 * sc, dz], sc, n, "stone", 80, rolls=True) for n, (x, dz, sc) in enumerate(HEAP, start=1)]}
    side = {"name": f"{name}Side", "transform": pos(0, 0, z), "children": [
        {"repeat": {"rows": [{"n": "ArrowL", "x": -6.5}, {"n": "ArrowR", "x": 6.5}],
                    "template": "HintArrow", "name": "{n}", "active": False, "transform": pos("{x}", 0, 0)}}]}
    dust = {"name": f"{name}Dust", "transform": {"position": [0, 0.03, z], "scale": [8, 0.02, 3]},
            "components": {"MeshRenderer": {"mesh": "Box", "sharedMaterial": "asset:ground_dirt"}}}
    return [road, side, dust, zone]


def rocks(name):
    return [f"../{name}Road/Rock{n}" for n in range(1, len(HEAP) + 1)]


def work(name, job, items, arms, order, say, done, **extra):
    return {"name": name, "components": {"RoadWork": {
        "job": job, "items": items, "arms": arms, "order": order, "say": say, "sayDone": done, **extra}}}


def level(number, row):
    name = f"mode11lvl{number}"
    flags = dict(MACHINES[row["machine"]])
    if row.get("cargo"):
        flags[row["cargo"]] = True
    flags["RoadConstructionArea"] = True
    flags["Instruction"] = row["say"]
    children = []
    if row.get("cut"):
        flags["CutScenelevel1"] = f"/{name}/CutScenelevel1"
        children.append({"template": "CutSceneCamera", "name": "CutScenelevel1",
                         "overrides": {"Animation": {"clip": "asset:animations/road_site_flight"}}})
    children.append({"template": "SiteSign", "name": "RoadSign", "transform": pos(-6, 0, 8)})
    children.append({"repeat": {"count": 6, "template": "Beacon", "name": "Beacon{i}",
                                "layout": {"start": [5.2, 0, 12], "step": [0, 0, 20]}}})
    first = None  # where the first arrow points
    if row.get("falling"):
        # Stones coming down the slope: striking it brings the landslide onto the road.
        children.append({"repeat": {"rows": [{"n": 1, "z": 66}, {"n": 2, "z": 71}, {"n": 3, "z": 76}],
                                    "template": "Stone", "name": "Falling{n}", "tag": "stone",
                                    "transform": {"position": [-16, 14, "{z}"], "scale": 1.4}}})
    jobs = []  # the level's work: (job, items, extra fields)
    if row.get("slide"):
        near, far = row["slide"]
        children += landslide("Slide1", "LandSlideSide", near, False)
        children += landslide("Slide2", "LandSlideSide2", far, True)
        first = near
        # The far heap's zone ends the level, so it waits for the whole landslide.
        children.append(work("Heap1", "clear", rocks("Slide1"), ["../Slide1"], 1, row["tell"][0], row["done"]))
        children.append(work("Heap2", "clear", rocks("Slide1") + rocks("Slide2"), ["../Slide2"], 2,
                             row["tell"][1], row["done"]))
    if row.get("pieces"):
        kind, count, z0, step = row["pieces"]
        tag, overrides = PIECE_KINDS[kind]
        zs = [z0 + i * step for i in range(count)]
        weave = row.get("weave", 0)
        children.append({"name": "Pieces", "children": [
            {"template": "RoadPiece", "name": f"Piece{i + 1}", "tag": tag,
             "transform": pos(-weave if i % 2 == 0 else weave, 0, z),
             **({"overrides": overrides} if overrides else {})} for i, z in enumerate(zs)]})
        first = z0
        if kind == "drilled":
            # The broken surface of each piece, heaped beside it on the road for the blade: on either
            # side in turn, so driving straight up the middle moves none of it.
            children.append({"name": "Rubble", "children": [
                loose(f"Rubble{i + 1}", [2.6 if i % 2 == 0 else -2.6, 0.35, z], 1.0, i + 3, "road_cracked", 60)
                for i, z in enumerate(zs)]})
            children.append({"name": "Dump", "transform": pos(0, 0, row["dump"]),
                             "components": {"BoxCollider": {"isTrigger": True, "size": [8, 2, 6], "center": [0, 1, 0]}},
                             "children": [{"name": "Band", "transform": {"position": [0, 0.05, 0], "scale": [8, 0.02, 6]},
                                           "components": {"MeshRenderer": {"mesh": "Box",
                                                                           "sharedMaterial": "asset:ground_dirt"}}}]})
            jobs.append(("carry", [f"../Rubble/Rubble{i + 1}" for i in range(count)], {"place": "../Dump:BoxCollider"}))
        else:
            jobs.append(("drill" if kind == "RoadDrill" else "pave",
                         [f"../Pieces/Piece{i + 1}" for i in range(count)], {}))
    for i, z in enumerate(row.get("bollards", []), start=1):
        children.append({"template": "Bollard", "name": f"Bollard{i}", "transform": pos(0, -0.9, z)})
    for i, z in enumerate(row.get("gates", []), start=1):
        children.append({"template": "BarrierGate", "name": f"Gate{i}", "transform": pos(0, 0, z)})
    checkpoints = row.get("checkpoints", [])
    for i, z in enumerate(checkpoints, start=1):
        following = f"../Checkpoint{i + 1}" if i < len(checkpoints) else "../Finish"
        cp = {"template": "Checkpoint", "name": f"Checkpoint{i}", "transform": pos(0, 0, z),
              "components": {"RoadTaskZone": {"next": following}}}
        if i == 1:
            cp["active"] = True
        children.append(cp)
    if checkpoints:
        first = checkpoints[0]
    if row.get("bay"):
        children.append({"template": "UnloadBay", "name": "Bay", "transform": pos(0, 0, row["bay"])})
        if first is None:
            first = row["bay"]
    if row.get("finish"):
        armed = bool(checkpoints or jobs)
        children.append({"template": "TaskZone", "name": "Finish", "transform": pos(0, 0, row["finish"]),
                         **({"active": False} if armed else {})})
        if first is None:
            first = row["finish"]
    for job, items, extra in jobs:
        children.append(work("Work", job, items, ["../Finish"], 1, row["tell"], row["done"], **extra))
    if not row.get("slide") and not jobs:
        children.append(work("Work", "", [], [], 1, row["say"], row["say"]))
    if first is not None:
        children.append({"template": "HintArrow", "name": "RoadArrow", "transform": pos(0, 0, first)})
    root = {"template": "LevelData", "name": name,
            "overrides": {"levelData": flags, "/SpawnPoint": {"transform": pos(0, 0.6, 0)}},
            "children": children}
    head = (f"// Road construction, level {number}: {row['say'].lower()}. "
            "Written by tools/make_road_levels.py from its level table.\n")
    return name, head + json.dumps({"objects": [root]}, indent=1) + "\n"


def work_done(row):
    """(metres, loads) of a level: the road driven to its end and the pieces or rocks worked."""
    metres = row.get("finish") or row.get("bay") or max(row.get("slide", [0])) + 3
    loads = row["pieces"][1] if row.get("pieces") else 2 * len(HEAP) if row.get("slide") else 0
    return metres, loads


def countdown_rows():
    rows = []
    for number, row in enumerate(LEVELS, start=1):
        metres, loads = work_done(row)
        rows.append({"level": number, "work": row["say"], "metres": metres, "loads": loads, "timed": False})
    return rows


def main():
    files = [(OUT / f"{name}.json", text) for name, text in
             (level(number, row) for number, row in enumerate(LEVELS, start=1))]
    files.append(countdown.table_file(11, RULE, countdown_rows()))
    return write_all(files, "tools/make_road_levels.py")


if __name__ == "__main__":
    sys.exit(main())
