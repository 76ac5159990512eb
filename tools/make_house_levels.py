#!/usr/bin/env python3
"""Writes the house-construction level scenes 3 to 17 (mode 8) from the level table below; levels
1 and 2 are written by hand. The house goes up on the plot of the area scene
NewConstructionModeAREA (its foundation at x -7..7, z 20..30), a stage further every few levels;
each level gives one machine its job beside it. The parts come from content/templates/house/*
and the machines' own task templates (excavator, loader, forklift, crane).

Run from the repository root: tools/make_house_levels.py [--check]
(--check: exit 1 when a written scene is out of date)
"""
import json
import math
import pathlib
import sys

import countdown
from generated import write_all

OUT = pathlib.Path(__file__).resolve().parent.parent / "content" / "scenes" / "levels"

HOUSE_AT = (0, 0.4, 25)  # on the foundation's top
SPAWN = (0, 0.6, 0)
# The loader's trenches lie in front of the foundation, clear of the material stacks (x -13..-5,
# z 17..19); its stones wait between them and the machine.
TRENCH = (4, 14)
STONES_Z = 5
STONE_GAP = 3.5
WORKER_LAYER = 18  # the Worker template's layer: it walks through the heaps, only a machine moves them  # wider than the blade: one stone a push, so none is lost in a full trench

# The machine of a level: its levelData flags. Every house machine waits for the engine button.
MACHINES = {
    "truck": {"Truck": 1},
    "loader": {"loader": 1, "ControlRequired": True},
    "excavator": {"Excavator": 1, "ControlRequired": True},
    "forklift": {"Forklift": 1, "ControlRequired": True},
    "crane": {"Crane": 1, "ControlRequired": True},
    "walk": {},
}

# One row a level, 3 to 17. stage: the house stage standing on the plot (0: the bare foundation).
# Jobs: finish (x, z) of the zone that ends the level; walk: where the worker starts (an on-foot
# stage) and board, the machine's boarding zone; trenches: stones for the first and the second
# trench; pallets: (x, z) of each pallet and of its place; loads: (x, z) of each crane load and
# (x, y, z) of its place, look the loads' template; dig: the loads' piles and drop zones about the machine (radius, bearing).
# corners: the points (x, z) the worker walks to in order on foot; the finish zone shows after the last.
# clear: the marked ground (centre x, z, width along x, depth along z) to clear and the heaps on it
# (x, z), each pushed out of it with the blade; the level completes once none is left inside.
# bay: (x, z, heading) of the bay where a truck parks square and stopped to tip its load with the
# Unload button; route: the points the arrows show on the way there.
# cut: the opening's flight ("flight": the intro flight with its truck driving past).
LEVELS = {
    3: dict(machine="loader", stage=0, cut=True, walk=(-4, -3), board=(-2, 0),
            clear=dict(area=(0, 9, 14, 6), heaps=[(-4, 8), (0, 10), (4, 8)]),
            say="Walk to the bulldozer, then level the yard: push every heap out of the marked ground"),
    4: dict(machine="loader", stage=0, cut="flight", trenches=(2, 2),
            say="Push the stones into both foundation trenches: first the left one, then the right"),
    5: dict(machine="truck", cargo="constructionpacks", stage=1, cut=True, walk=(-4, -3), board=(-2, 0),
            bay=(12, 20, 0), say="Walk to the truck, park it in the bay by the plot and unload the bricks"),
    6: dict(machine="crane", stage=1, cut=True, spawn_z=6,
            loads=[((-8, 12), (-2.0, 1.5, 24))],
            say="Lift the block of bricks onto the slab"),
    7: dict(machine="forklift", stage=1, cut=True, pallets=[((0, 12), (11, 21)), ((3, 12), (13, 21))],
            say="Carry the 2 pallets of bricks to the plot"),
    8: dict(machine="truck", flags={"trolley": True, "Fullsand": True}, stage=1, route=[(11, 12), (14, 30), (16, 38)], bay=(-2, 40, -90),
            say="Drive the sand round the house to the mixer, park in the bay and unload it"),
    9: dict(machine="forklift", stage=2, pallets=[((0, 12), (11, 20)), ((3, 12), (13, 20)), ((6, 12), (15, 20))],
            say="Carry the 3 pallets of cement to the walls"),
    10: dict(machine="forklift", stage=2, pallets=[((0, 10), (11, 22)), ((4, 10), (14, 22))],
             say="Carry the 2 pallets of blocks to the plot"),
    11: dict(machine="forklift", stage=2, cut=True,
             pallets=[((-1, 12), (11, 19)), ((2, 12), (13, 19)), ((5, 12), (15, 19))],
             say="Carry the 3 pallets of plaster to the house"),
    12: dict(machine="excavator", stage=2, cut=True, dig=[((7.2, 0), (7.2, 90)), ((7.2, -40), (7.2, 90))],
             say="Dig the drain beside the house: 2 loads"),
    13: dict(machine="forklift", stage=3, cut=True,
             pallets=[((0, 12), (11, 20)), ((3, 12), (13, 20)), ((6, 12), (15, 20)), ((9, 12), (17, 20))],
             say="Carry the 4 pallets of roof tiles to the house"),
    14: dict(machine="walk", stage=3, walk=(0, 8), finish=(0, 14),
             corners=[(-15, 16), (-10, 33), (10, 33), (10, 16)],
             say="Check the walls: walk to each corner marker in turn, then through the gate"),
    15: dict(machine="crane", stage=3, spawn_z=6,
             loads=[((-8, 12), (-9.5, 0, 24)), ((8, 12), (9.5, 0, 24))], look="TrussLoad",
             say="Lift the 2 roof trusses beside the house"),
    16: dict(machine="excavator", stage=3, cut=True, dig=[((7.2, 30), (7.2, -90)), ((7.2, -30), (7.2, -90))],
             say="Level the garden: 2 loads"),
    17: dict(machine="crane", stage=3, spawn_z=6, finale=True,
             loads=[((-8, 12), (0, 5.0, 25))], look="RoofLoad",
             say="Set the roof on the house"),
}


# Countdowns (tools/countdown.py): the house levels run without a clock (the story levels are for
# learning each machine), so every row is untimed; were one timed, it would allow a careful 2 m/s
# for the way, 25 s a load and 20 s to set out, falling from 1.6 to 1.25 through the mode.
RULE = {"base": 20, "perMetre": 0.5, "perLoad": 25, "first": 1.6, "last": 1.25}


def work(number, row):
    """The level's work for the countdown table: the way from the spawn through its stops, and its loads."""
    stops = [(SPAWN[0], row.get("spawn_z", SPAWN[2]))]
    for key in ("walk", "board"):
        if key in row:
            stops.append(row[key])
    stops += row.get("corners", []) + row.get("route", [])
    for key in ("finish", "bay"):
        if key in row:
            stops.append(row[key][:2])
    metres = sum(math.dist(a, b) for a, b in zip(stops, stops[1:]))
    loads = (sum(row.get("trenches", ())) + len(row.get("pallets", [])) + len(row.get("loads", [])) +
             len(row.get("dig", [])) + len(row.get("clear", {}).get("heaps", [])) + len(row.get("corners", [])) +
             ("bay" in row))
    return {"level": number, "work": row["say"], "metres": metres, "loads": loads, "timed": False}


def pos(x, y, z):
    return {"position": [x, y, z]}


def active(path, on):
    return {"target": path, "component": "GameObject", "method": "SetActive", "arg": on}


def manager(method, arg=None):
    call = {"target": {"instance": "GamanagerScript"}, "method": method}
    if arg is not None:
        call["arg"] = arg
    return call


def about(spawn, radius, bearing):
    """A point at `radius` and `bearing` (degrees from straight ahead towards +x) about the machine."""
    b = math.radians(bearing)
    return round(spawn[0] + radius * math.sin(b), 3), round(spawn[2] + radius * math.cos(b), 3)


def house(row, name):
    """The house on the plot at its stage; the finale swaps the last stage for the finished house."""
    if not row["stage"]:
        return []
    out = [{"template": f"HouseStage{row['stage']}", "name": "House", "transform": pos(*HOUSE_AT)}]
    if row.get("finale"):
        out.append({"template": "HouseStage4", "name": "FinishedHouse", "active": False,
                    "transform": pos(*HOUSE_AT)})
    return out


def walk_job(row, flags, children):
    if "walk" not in row:
        return
    x, z = row["walk"]
    flags["Playerthird"] = "./Worker"
    children.append({"template": "Worker", "name": "Worker", "transform": pos(x, 0, z)})
    if "board" in row:
        bx, bz = row["board"]
        children.append({"template": "BoardZone", "name": "Board", "transform": pos(bx, 0, bz)})


def finish_job(row, children):
    if "finish" not in row:
        return
    x, z = row["finish"]
    zone = {"template": "TaskZone", "name": "Finish", "transform": pos(x, 0, z)}
    if "walk" in row and "board" not in row:
        # Played on foot to the end: the worker's trigger handler ends the level.
        zone["tag"] = "levelfinishConstruction"
    points = row.get("corners", [])
    if points:
        # The finish counts only after the last point: each point shows the next, the last the finish.
        zone["active"] = False
        for i, (px, pz) in enumerate(points, start=1):
            children.append({"template": "WalkPoint", "name": f"Point{i}", "active": i == 1,
                             "transform": pos(px, 0, pz),
                             "overrides": {"StuntGate": {"next": f"../Point{i + 1}" if i < len(points) else "../Finish"}}})
    children.append(zone)
    if not points:
        children.append({"template": "HintArrow", "name": "FinishArrow", "transform": pos(x, 0, z)})


def bay_job(row, children):
    if "bay" not in row:
        return
    x, z, heading = row["bay"]
    route = row.get("route", [])
    children.append({"template": "UnloadBay", "name": "Bay",
                     "transform": {"position": [x, 0, z], "rotation": [0, heading, 0]}})
    children.append({"name": "Route", "children": [
        {"name": f"P{i}", "transform": pos(px, 0, pz)} for i, (px, pz) in enumerate(route, start=1)]})
    for i, (px, pz) in enumerate(route + [(x, z)], start=1):
        children.append({"template": "HintArrow", "name": f"RouteArrow{i}", "transform": pos(px, 0, pz),
                         "overrides": {"DelayOFF": {"Delaytime": 40}}})


def clear_job(row, name, children):
    if "clear" not in row:
        return
    cx, cz, w, d = row["clear"]["area"]
    heaps = row["clear"]["heaps"]
    for hx, hz in heaps:
        assert abs(hx - cx) < w / 2 - 1 and abs(hz - cz) < d / 2 - 1, f"heap {hx, hz} is not on the marked ground"
    complete = [active(f"/{name}/Yard/Lines", False), active("/YardCount", False), manager("complete_call")]
    lines = [((0, -d / 2), (w, 0.25)), ((0, d / 2), (w, 0.25)), ((-w / 2, 0), (0.25, d)), ((w / 2, 0), (0.25, d))]
    children.append({"name": "Yard", "transform": pos(cx, 0, cz),
                     "components": {"BoxCollider": {"isTrigger": True, "size": [w, 2, d], "center": [0, 1, 0]},
                                    "AreaClearance": {"Heaps": [f"../Heap{i}" for i in range(1, len(heaps) + 1)],
                                                      "onCleared": complete, "passLayer": WORKER_LAYER,
                                                      "Count": "/YardCount/Panel/Text"}},
                     "children": [{"name": "Lines", "children": [
                         {"template": "Marking", "name": f"Line{i}",
                          "transform": {"position": [x, 0.01, z], "scale": [sx, 0.02, sz]}}
                         for i, ((x, z), (sx, sz)) in enumerate(lines, start=1)]}]})
    children += [{"template": "SpoilHeap", "name": f"Heap{i}", "transform": pos(hx, 0, hz)}
                 for i, (hx, hz) in enumerate(heaps, start=1)]


def trench_job(row, flags, children):
    if "trenches" not in row:
        return
    first, second = row["trenches"]
    flags.update({"stoncountr": True, "StonePack1": "./Stones", "loaderfirstArrows": "./FirstArrows",
                  "loaderPickArrows": "./PickArrows", "loaderDropArrows": "./DropArrows",
                  "trenchTwo_arrows": "./TrenchTwoArrows"})
    # The first trench reports full at 32, the second counts from the top of its band (20..30)
    # and is full on the next stone once its count leaves it.
    stones = first + second + 1
    children += [
        {"name": "Stones", "children": [
            {"repeat": {"count": stones, "template": "NewStone", "name": "Stone{i}",
                        "layout": {"start": [-STONE_GAP * (stones - 1) / 2, 0.35, STONES_Z],
                                   "step": [STONE_GAP, 0, 0]}}}]},
        {"template": "PickArea", "name": "PickArea", "transform": pos(0, 0, STONES_Z)},
        {"template": "Trench", "name": "Trench1", "transform": pos(-TRENCH[0], 0, TRENCH[1]),
         "overrides": {"loaderstonecounter": {"trenchCount": 0, "countstones": 32 + first}}},
        {"template": "Trench", "name": "Trench2", "transform": pos(TRENCH[0], 0, TRENCH[1]),
         "overrides": {"loaderstonecounter": {"trenchCount": 1, "countstones": 19 + second}}},
        {"template": "Arrow", "name": "FirstArrows", "transform": pos(0, 4, STONES_Z)},
        {"template": "Arrow", "name": "PickArrows", "active": False, "transform": pos(0, 4, STONES_Z)},
        {"template": "Arrow", "name": "DropArrows", "active": False, "transform": pos(-TRENCH[0], 4, TRENCH[1])},
        {"template": "Arrow", "name": "TrenchTwoArrows", "active": False,
         "transform": pos(TRENCH[0], 4, TRENCH[1])},
    ]


def pallet_job(row, flags, children):
    if "pallets" not in row:
        return
    n = len(row["pallets"])
    flags.update({"tuorial": False,
                  "palletdestination": [f"./Destination{i}" for i in range(1, n + 1)],
                  "Pallets": [f"./Pallet{i}" for i in range(1, n + 1)] + ["./Done"],
                  "pickparrw": [f"./PickArrow{i}" for i in range(1, n + 1)] + ["./Done"],
                  "droparrw": [f"./DropArrow{i}" for i in range(1, n + 1)]})
    children.append({"name": "Done", "active": False})
    for i, ((px, pz), (dx, dz)) in enumerate(row["pallets"], start=1):
        first = i == 1
        children += [
            {"template": "PalletJob", "name": f"Pallet{i}", "active": first, "transform": pos(px, 0, pz)},
            {"template": "Arrow", "name": f"PickArrow{i}", "active": first, "transform": pos(px, 3, pz)},
            {"template": "Destination", "name": f"Destination{i}", "transform": pos(dx, 0, dz)},
            {"template": "Arrow", "name": f"DropArrow{i}", "active": False, "transform": pos(dx, 3, dz)},
        ]


def crane_job(row, name, flags, children):
    if "loads" not in row:
        return
    root = f"/{name}"
    loads = row["loads"]
    flags["firstTarget"] = "./Load1"
    for i, ((lx, lz), (dx, dy, dz)) in enumerate(loads, start=1):
        last = i == len(loads)
        on_pickup = [active(f"{root}/PickArrow{i}", False), active(f"{root}/Drop{i}", True),
                     active(f"{root}/DropArrow{i}", True), manager("cranchangeTarget", f"{root}/Drop{i}")]
        on_drop = [active(f"{root}/DropArrow{i}", False)]
        if last:
            on_drop += [{"target": {"instance": "MobileCraneController"}, "method": "CompleteTask"},
                        manager("complete_call")]
            if row.get("finale"):
                # The roof is on: the finished house takes the unfinished one's place.
                on_drop += [active(f"{root}/Load{i}", False), active(f"{root}/FinishedHouse", True),
                            manager("ConstructionLastLevel")]
        else:
            on_drop += [active(f"{root}/Load{i + 1}", True), active(f"{root}/PickArrow{i + 1}", True),
                        manager("cranchangeTarget", f"{root}/Load{i + 1}")]
        children += [
            {"template": row.get("look", "CraneLoad"), "name": f"Load{i}", "active": i == 1, "transform": pos(lx, 0, lz),
             "overrides": {"CranePickable": {"tagOfDestination": f"craneDrop{i}", "onPickup": on_pickup,
                                             "onDrop": on_drop}}},
            {"template": "CraneArrow", "name": f"PickArrow{i}", "active": i == 1, "transform": pos(lx, 2.8, lz)},
            {"template": "CraneDrop", "name": f"Drop{i}", "tag": f"craneDrop{i}", "transform": pos(dx, dy, dz)},
            {"template": "CraneArrow", "name": f"DropArrow{i}", "active": False,
             "transform": pos(dx, dy + 1.5, dz)},
        ]


def dig_job(row, spawn, flags, children):
    if "dig" not in row:
        return
    n = len(row["dig"])
    flags.update({"excavatorpickdrops": n,
                  "Pick": [f"./Pile{i}/Pile" for i in range(n)],
                  "PickArrows": [f"./Pile{i}/Arrow" for i in range(n)] + ["./Done"],
                  "DropTrigger": [f"./Drop{i}/Trigger" for i in range(n)],
                  "DropArrows": [f"./Drop{i}/Arrow" for i in range(n)],
                  "Drop": [f"./Drop{i}/Load" for i in range(n)]})
    for i, (pile, drop) in enumerate(row["dig"]):
        px, pz = about(spawn, *pile)
        dx, dz = about(spawn, *drop)
        children += [{"template": "DigPile", "name": f"Pile{i}", "transform": pos(px, 0, pz)},
                     {"template": "DropZone", "name": f"Drop{i}", "transform": pos(dx, 0, dz)}]
    children.append({"name": "Done", "active": False})


def level(number, row):
    name = f"mode8lvl{number}"
    spawn = (SPAWN[0], SPAWN[1], row.get("spawn_z", SPAWN[2]))
    flags = dict(MACHINES[row["machine"]])
    if row.get("cargo"):
        flags[row["cargo"]] = True
    flags.update(row.get("flags", {}))
    flags["NewConstructionArea"] = True
    flags["Instruction"] = row["say"]
    children = []
    if row.get("cut") is True:
        flags["CutScenelevel1"] = f"/{name}/CutScenelevel1"
        children.append({"template": "CutSceneCamera", "name": "CutScenelevel1"})
    if row.get("cut") == "flight":
        children.append({"template": "IntroFlight", "name": "IntroFlight"})
    children += house(row, name)
    if row.get("finale"):
        flags["homeFinal"] = "./House"
    walk_job(row, flags, children)
    finish_job(row, children)
    bay_job(row, children)
    clear_job(row, name, children)
    trench_job(row, flags, children)
    pallet_job(row, flags, children)
    crane_job(row, name, flags, children)
    dig_job(row, spawn, flags, children)
    children.append({"template": "SiteSign", "name": "PlotSign", "transform": pos(-3, 0, 18)})
    root = {"template": "LevelData", "name": name,
            "overrides": {"levelData": flags, "/SpawnPoint": {"transform": pos(*spawn)}},
            "children": children}
    roots = [root]
    if "clear" in row:
        # How many heaps are still on the marked ground, under the goal and below the game's panels;
        # it takes no touches.
        roots.append({"name": "YardCount",
                      "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                     "Canvas": {"sortingOrder": -1}},
                      "children": [{"name": "Panel",
                                    "components": {"RectTransform": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                                                     "anchoredPosition": [0, -200], "sizeDelta": [320, 50]},
                                                   "Image": {"color": "#1C262BB0", "raycastTarget": False}},
                                    "children": [{"template": "UiLabel", "name": "Text",
                                                  "overrides": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                                  "sizeDelta": [0, 0]},
                                                                "Text": {"text": "", "fontSize": 26}}}]}]})
    head = (f"// House construction, level {number}: {row['say'][0].lower()}{row['say'][1:]}. "
            "Written by tools/make_house_levels.py from its level table.\n")
    return name, head + json.dumps({"objects": roots}, indent=1) + "\n"


# Levels 1 and 2, written by hand, in the countdown table all the same.
HAND_WRITTEN = [
    {"level": 1, "work": "Walk to the truck, park it in the bay by the plot and unload the excavator",
     "metres": 32.0, "loads": 1, "timed": False},
    {"level": 2, "work": "Dig the trench for the foundation and tip it on the spoil heap", "metres": 0.0,
     "loads": 1, "timed": False},
]


def main():
    def files():
        for number, row in sorted(LEVELS.items()):
            name, text = level(number, row)
            yield OUT / f"{name}.json", text
        yield countdown.table_file(8, RULE, HAND_WRITTEN + [work(n, r) for n, r in sorted(LEVELS.items())])

    return write_all(files(), "tools/make_house_levels.py")


if __name__ == "__main__":
    sys.exit(main())
