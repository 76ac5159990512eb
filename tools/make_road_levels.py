#!/usr/bin/env python3
"""Writes the road-construction level scenes (mode 11) from the level table below. Each level
lists its machine, its road pieces, bollards, barriers, checkpoints and the zone that ends it;
the structures come from content/templates/road/*.

Run from the repository root: tools/make_road_levels.py [--check]
(--check: exit 1 when a written scene is out of date)
"""
import json
import pathlib
import sys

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
# already. bollards, gates (barriers that lift) and checkpoints: z along the road. finish: the
# z of the zone that ends the level (tag "levelfinish"); slide: the two landslide zones.
LEVELS = [
    dict(machine="truck", cargo="dummyloader", say="Bring the loader up the mountain road to the landslide",
         finish=50, falling=True, cut=True),
    dict(machine="loader", say="Push the landslide off the road: first the near heap, then the far one",
         slide=(60, 72), cut=True),
    dict(machine="truck", cargo="dummyecxcavator", say="Bring the drill excavator to the cracked road",
         gates=[40], finish=70),
    dict(machine="drill", say="Drill out the 4 cracked road pieces, then drive to the green zone",
         pieces=("RoadDrill", 4, 18, 10), finish=64),
    dict(machine="loader", say="Clear the 5 drilled road pieces and take the rubble to the green zone",
         pieces=("drilled", 5, 16, 9), finish=70, cut=True),
    dict(machine="truck", cargo="dummypaver", say="Bring the paver past the bollards",
         bollards=[40, 62], finish=82, cut=True),
    dict(machine="truck", say="Haul the asphalt through the gates to the paver",
         gates=[30], checkpoints=[50, 70], finish=95),
    dict(machine="roller", say="Roll the base course: drive through every gate",
         checkpoints=[20, 40, 60, 80], finish=100),
    dict(machine="paver", say="Pave the 6 marked road pieces", pieces=("RoadPaver", 6, 15, 10), finish=80),
    dict(machine="truck", cargo="dummyroller", say="Bring the roller past the barrier and the bollards",
         gates=[30], bollards=[55, 78], finish=100),
    dict(machine="paver", say="Lay the new surface on all 8 road pieces", pieces=("RoadPaver", 8, 12, 12),
         bollards=[], finish=112),
    dict(machine="truck", cargo="dummyroadpainter", say="Bring the line painter along the new road",
         bollards=[30, 52, 74], gates=[92], finish=115),
    dict(machine="painter", say="Paint the centre line on all 8 road pieces", pieces=("line", 8, 14, 12),
         bollards=[], finish=115),
    dict(machine="roller", say="Roll the new road: every gate, and mind the bollards",
         checkpoints=[20, 45, 70, 95], bollards=[32, 58, 84], finish=118),
    dict(machine="truck", say="Test drive the repaired road through every gate",
         checkpoints=[25, 55, 85, 110], bollards=[40, 70, 98], gates=[15, 120], finish=125),
    dict(machine="truck", say="Open the road: the whole run, every gate and bollard",
         checkpoints=[18, 38, 58, 78, 98, 116], bollards=[28, 48, 68, 88, 106], gates=[10, 120], finish=126),
]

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


def landslide(name, tag, z, completes):
    """A landslide heap across the road and the zone that pushes it aside."""
    zone = {"template": "TaskZone", "name": name, "tag": tag, "transform": pos(0, 0, z),
            "components": {"LandSlideRemove": {
                "RoadStones": [f"../{name}Road"],
                "SideStones": [f"../{name}Side/Left", f"../{name}Side/Right"] + ([f"../{name}Side/Far"] if completes else []),
                "Arrows": [f"../{name}Side/ArrowL", f"../{name}Side/ArrowR"],
                "Landslidemove": f"../{name}Dust"}}}
    road = {"name": f"{name}Road", "transform": pos(0, 0, z), "children": [
        {"repeat": {"rows": [{"n": 1, "x": -2.2, "s": 1.6}, {"n": 2, "x": 0, "s": 2.0}, {"n": 3, "x": 2.2, "s": 1.4}],
                    "object": {"name": "Stone{n}", "transform": {"position": ["{x}", 0.4, 0], "scale": "{s}"},
                               "components": {"ProceduralMesh": {"parts": ["rock r=0.5 seed={n} rough=0.3 smooth seg=12"]},
                                              "MeshRenderer": {"sharedMaterial": "asset:stone"}}}}}]}
    side = {"name": f"{name}Side", "transform": pos(0, 0, z), "children": [
        {"repeat": {"rows": [{"n": "Left", "x": -6.5}, {"n": "Right", "x": 6.5}, {"n": "Far", "x": -8.5}],
                    "template": "Rock", "name": "{n}", "active": False,
                    "transform": {"position": ["{x}", 0.5, 0], "scale": 1.8}}},
        {"repeat": {"rows": [{"n": "ArrowL", "x": -6.5}, {"n": "ArrowR", "x": 6.5}],
                    "template": "HintArrow", "name": "{n}", "active": False, "transform": pos("{x}", 0, 0)}}]}
    dust = {"name": f"{name}Dust", "transform": {"position": [0, 0.03, z], "scale": [8, 0.02, 3]},
            "components": {"MeshRenderer": {"mesh": "Box", "sharedMaterial": "asset:ground_dirt"}}}
    return [road, side, dust, zone]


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
    if row.get("slide"):
        near, far = row["slide"]
        children += landslide("Slide1", "LandSlideSide", near, False)
        children += landslide("Slide2", "LandSlideSide2", far, True)
        first = near
    if row.get("pieces"):
        kind, count, z0, step = row["pieces"]
        tag, overrides = PIECE_KINDS[kind]
        children.append({"name": "Pieces", "children": [
            {"template": "RoadPiece", "name": f"Piece{i + 1}", "tag": tag, "transform": pos(0, 0, z0 + i * step),
             **({"overrides": overrides} if overrides else {})} for i in range(count)]})
        first = z0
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
    if row.get("finish"):
        children.append({"template": "TaskZone", "name": "Finish", "transform": pos(0, 0, row["finish"]),
                         **({"active": False} if checkpoints else {})})
        if first is None:
            first = row["finish"]
    if first is not None:
        children.append({"template": "HintArrow", "name": "RoadArrow", "transform": pos(0, 0, first)})
    root = {"template": "LevelData", "name": name,
            "overrides": {"levelData": flags, "/SpawnPoint": {"transform": pos(0, 0.6, 0)}},
            "children": children}
    head = (f"// Road construction, level {number}: {row['say'].lower()}. "
            "Written by tools/make_road_levels.py from its level table.\n")
    return name, head + json.dumps({"objects": [root]}, indent=1) + "\n"


def main():
    return write_all(((OUT / f"{name}.json", text) for name, text in
                      (level(number, row) for number, row in enumerate(LEVELS, start=1))),
                     "tools/make_road_levels.py")

if __name__ == "__main__":
    sys.exit(main())
