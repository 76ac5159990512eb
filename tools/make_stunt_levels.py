#!/usr/bin/env python3
"""Writes the stunt (mode 12) level scenes from the course table below. A course is a line of points
from the start (0, 0), heading +z, to the finish; along its legs stand the ramps to jump, raised
decks to cross, and roads with traffic to get over. Cones line the legs, narrower level by level.
The structures come from content/templates/stunt/* and content/templates/traffic/*.

Usage: tools/make_stunt_levels.py [--check]   (--check: exit 1 when a written scene is out of date)
"""
import json
import math
import os
import sys

import countdown
from generated import write_all

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "scenes", "levels")

# The courses start 100 m back on the ground plane, so that the longest fits on it.
ORIGIN_Z = -100
RAMP_LENGTH = 6.986  # the Ramp template's run and rise
RAMP_RISE = 1.742
# A leg's items: ("ramp", distance along the leg, stunt tag), ("deck", distance, length, width),
# ("traffic", distance, cars, their speed in m/s). Distances from the leg's start.
COURSES = [
    # points, lane width, items by leg, instruction
    ([(0, 30), (-12, 55), (0, 80)], 12, {}, "Drive through the gates to the finish"),
    ([(0, 40), (25, 75)], 11, {}, "Follow the cones to the finish"),
    ([(0, 60), (20, 95)], 11, {0: [("ramp", 30, "stunt1")]}, "Jump the ramp and spin in the air, then take the bend"),
    ([(0, 50), (-30, 85), (-30, 135)], 10, {2: [("ramp", 12, "stunt2")]}, "Round the bend, then jump"),
    ([(0, 70), (30, 100), (30, 150)], 10, {0: [("traffic", 35, 2, 6)], 2: [("ramp", 10, "stunt1")]},
     "Mind the traffic, then jump"),
    ([(0, 30), (0, 100), (-25, 130)], 10, {1: [("deck", 8, 34, 5.0)]}, "Cross the raised deck without falling"),
    ([(0, 60), (35, 95), (35, 160)], 9, {0: [("ramp", 15, "stunt3")], 2: [("traffic", 30, 2, 6)]},
     "Roll over the ramp and cross the road"),
    ([(0, 50), (-30, 80), (-30, 145), (0, 175)], 9, {0: [("ramp", 12, "stunt2")], 2: [("deck", 10, 36, 4.5)]},
     "Jump, then keep to the narrow deck"),
    ([(0, 40), (0, 130), (40, 160), (40, 210)], 8,
     {1: [("traffic", 18, 2, 7), ("deck", 40, 28, 4.5)], 3: [("ramp", 12, "stunt1")]},
     "Traffic, a deck and a jump: reach the finish"),
    ([(0, 55), (-35, 85), (-35, 165), (10, 195), (10, 235)], 8,
     {0: [("ramp", 14, "stunt3")], 2: [("traffic", 18, 2, 8.5), ("deck", 42, 26, 4.5)], 4: [("ramp", 10, "stunt2")]},
     "The full course: roll, traffic, deck and spin"),
]

# Countdowns (tools/countdown.py): a careful drive at 4 m/s plus 10 s for each feat (a ramp lined
# up, a deck climbed, a road waited at), 15 s to get going; the allowance falls from 1.6 to 1.25
# through the mode, so the last courses leave the least time to spare.
RULE = {"base": 15, "perMetre": 0.25, "perLoad": 10, "first": 1.6, "last": 1.25}
GATE_COLOUR = "#F2A81E"


def r(v):
    return round(v, 3)


class Leg:
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.length = math.hypot(b[0] - a[0], b[1] - a[1])
        self.dir = ((b[0] - a[0]) / self.length, (b[1] - a[1]) / self.length)
        self.yaw = math.degrees(math.atan2(self.dir[0], self.dir[1]))

    def at(self, d, side=0.0):
        """Point d metres along the leg and `side` metres to its right."""
        dx, dz = self.dir
        return (self.a[0] + dx * d + dz * side, self.a[1] + dz * d - dx * side)


def item_extent(item):
    kind, d = item[0], item[1]
    if kind == "ramp":
        return d - 2, d + RAMP_LENGTH + 20  # room to land
    if kind == "deck":
        return d - 2, d + 2 * RAMP_LENGTH + item[2] + 2
    return d - 8, d + 8  # the road


def leg_objects(n, leg, items, width):
    objs = []
    for k, item in enumerate(items, 1):
        kind, d = item[0], item[1]
        name = f"L{n}{kind.capitalize()}{k}"
        if kind == "ramp":
            x, z = leg.at(d)
            objs.append({"template": "Ramp", "name": name,
                         "transform": {"position": [r(x), 0, r(z)], "rotation": [0, r(leg.yaw), 0]}})
            x, z = leg.at(d + RAMP_LENGTH + 1.5)
            objs.append({"template": "StuntZone", "name": name + "Stunt", "tag": item[2],
                         "transform": {"position": [r(x), 2.8, r(z)], "rotation": [0, r(leg.yaw), 0]}})
        elif kind == "deck":
            length, deck_w = item[2], item[3]
            x, z = leg.at(d)
            objs.append({"template": "Ramp", "name": name + "Up",
                         "transform": {"position": [r(x), 0, r(z)], "rotation": [0, r(leg.yaw), 0]}})
            x, z = leg.at(d + RAMP_LENGTH + length / 2)
            objs.append({"template": "Block", "name": name,
                         "transform": {"position": [r(x), r(RAMP_RISE / 2), r(z)], "rotation": [0, r(leg.yaw), 0],
                                       "scale": [deck_w, RAMP_RISE, length]},
                         "overrides": {"MeshRenderer": {"sharedMaterial": "asset:concrete_block"}}})
            x, z = leg.at(d + 2 * RAMP_LENGTH + length)
            objs.append({"template": "Ramp", "name": name + "Down",
                         "transform": {"position": [r(x), 0, r(z)], "rotation": [0, r(leg.yaw + 180), 0]}})
            # A fall off either side puts the truck back before the deck.
            span = 2 * RAMP_LENGTH + length
            for side, tag in ((-1, "L"), (1, "R")):
                x, z = leg.at(d + span / 2, side * (deck_w / 2 + 3.5))
                objs.append({"template": "RespawnZone", "name": name + "Fall" + tag,
                             "transform": {"position": [r(x), 0, r(z)], "rotation": [0, r(leg.yaw), 0],
                                           "scale": [5, 1, r(span)]}})
        elif kind == "traffic":
            cars, car_speed = item[2], item[3]
            x, z = leg.at(d)
            half = 30
            # Two lanes 6 m apart, rounded at the ends, so that oncoming cars pass clear of each
            # other's slanted sensor rays.
            loop = [(-half, -3), (half, -3), (half + 3, 0), (half, 3), (-half, 3), (-half - 3, 0)]
            # Cars spread round the loop, each heading for the point after it.
            perimeter = 4 * half + 12
            placed = []
            for c in range(cars):
                s = perimeter * c / cars
                if s < 2 * half:
                    pos, yaw, nxt = (-half + s, -3), 90, 1
                else:
                    s -= 2 * half + 6
                    pos, yaw, nxt = (half - max(s, 0), 3), -90, 4
                placed.append({"template": "TrafficCar", "name": f"Car{c + 1}",
                               "transform": {"position": [r(pos[0]), 0, r(pos[1])], "rotation": [0, yaw, 0]},
                               "overrides": {"AIMovement": {"PathGroup": "../../Path", "intAICounter": nxt,
                                                             "speed": car_speed}}})
            objs.append({"template": "TrafficZone", "name": name,
                         "transform": {"position": [r(x), 0, r(z)], "rotation": [0, r(leg.yaw), 0]},
                         "overrides": {"BoxCollider": {"size": [2 * half + 6, 6, 36]},
                                       "/Path": {"children": [{"name": f"P{i + 1}", "transform": {"position": [px, 0, pz]}}
                                                              for i, (px, pz) in enumerate(loop)]},
                                       "/Cars": {"children": placed}},
                         "children": [{"template": "Marking", "name": "Road",
                                       "transform": {"position": [0, 0.04, 0], "scale": [2 * half + 10, 0.08, 10]},
                                       "overrides": {"MeshRenderer": {"sharedMaterial": "asset:asphalt"}}}]})
    # Cones along both edges of the lane, where nothing else stands.
    blocked = [item_extent(i) for i in items]
    cones = []
    d = 6.0
    while d < leg.length - 6:
        if not any(lo <= d <= hi for lo, hi in blocked):
            for side in (-1, 1):
                x, z = leg.at(d, side * width / 2)
                cones.append([r(x), 0, r(z)])
        d += 8
    if cones:
        objs.append({"name": f"L{n}Cones", "children": [
            {"template": "TrafficCone", "name": f"Cone{i + 1}", "transform": {"position": p}}
            for i, p in enumerate(cones)]})
    return objs


def gate(name, leg, d, size, centre_y, **how):
    """A checkpoint d metres along the leg: size (across, height, along), its trigger's centre height."""
    x, z = leg.at(d)
    g = {"template": "StuntGate", "name": name,
         "transform": {"position": [r(x), 0, r(z)], "rotation": [0, r(leg.yaw), 0]},
         "overrides": {"BoxCollider": {"size": [r(v) for v in size], "center": [0, centre_y, 0]},
                       "StuntGate": dict(how)}}
    if how.get("posts"):
        del g["overrides"]["StuntGate"]["posts"]
        w, h = size[0] / 2, size[1]
        g["overrides"]["/Posts"] = {"components": {"ProceduralMesh": {"parts": [
            f"cylinder r=0.15 h={r(h)} at={r(-w)},{r(h / 2)},0 color={GATE_COLOUR}",
            f"cylinder r=0.15 h={r(h)} at={r(w)},{r(h / 2)},0 color={GATE_COLOUR}",
            f"box size={r(2 * w)},0.4,0.15 at=0,{r(h)},0 color={GATE_COLOUR}"]}}}
        g["overrides"]["/Marker"] = {"transform": {"position": [0, r(h + 1.5), 0]}}
    return g


def course_gates(legs, items, width):
    """The course's checkpoints in driving order: each ramp jumped (off the ground beyond its lip),
    each deck crossed on top, each road crossed, each bend rounded (the corner point, within half a
    lane). The last leg's end is the finish gate itself."""
    gates = []
    for k, leg in enumerate(legs):
        for item in sorted(items.get(k, []), key=lambda i: i[1]):
            kind, d = item[0], item[1]
            if kind == "ramp":
                gates.append(("jump", leg, d + RAMP_LENGTH + 3.5, [6, 6, 7], 3.5, {"airborne": True}))
            elif kind == "deck":
                gates.append(("deck", leg, d + RAMP_LENGTH + item[2] / 2, [item[3], 3, 4], 3.5,
                              {"minHeight": r(RAMP_RISE + 0.5)}))
            else:
                gates.append(("road", leg, d + 9, [width, 4, 3], 2, {"posts": True}))
        if k + 1 < len(legs):
            gates.append(("bend", leg, leg.length, [width, 4, width], 2, {"posts": True}))
    return gates


def level(n, row):
    points, width, items, text = row
    pts = [(0, 0)] + points
    legs = [Leg(a, b) for a, b in zip(pts, pts[1:])]
    course_len = sum(leg.length for leg in legs)
    feats = sum(len(its) for its in items.values())
    seconds = countdown.countdown(RULE, course_len, feats, n, len(COURSES))
    name = f"mode12lvl{n}"
    respawn = [{"name": "Respawn1", "transform": {"position": [0, 1.2, 0]}}]
    for k, leg in enumerate(legs):
        for item in items.get(k, []):
            if item[0] == "deck":
                x, z = leg.at(item[1] - 10)
                respawn = [{"name": "Respawn1", "transform": {"position": [r(x), 1.2, r(z)], "rotation": [0, r(leg.yaw), 0]}}]
    data = {"useTimer": True, "CarBustedtimer": seconds, "Instruction": text,
            "finishEffect": [f"./Finish/Effect{i}" for i in range(1, 5)], "RespawnPos": ["./Respawn1"]}
    course = {"name": "Course", "children": [
        {"name": f"P{i + 1}", "transform": {"position": [x, 0, z]}} for i, (x, z) in enumerate(points)]}
    children = [course] + respawn
    for k, leg in enumerate(legs):
        children += leg_objects(k + 1, leg, items.get(k, []), width)
    # The finish counts only once every gate is passed in order: gate k arms gate k + 1, the last
    # one the finish line's trigger.
    gates = course_gates(legs, items, width)
    for k, (kind, leg, d, size, centre_y, how) in enumerate(gates, 1):
        how = dict(how, next=f"../Gate{k + 1}" if k < len(gates) else "../Finish/Trigger")
        g = gate(f"Gate{k}", leg, d, size, centre_y, **how)
        g["active"] = k == 1
        children.append(g)
    last = legs[-1]
    finish = {"template": "FinishLine", "name": "Finish",
              "transform": {"position": [last.b[0], 0, last.b[1]], "rotation": [0, r(last.yaw), 0]}}
    if gates:
        finish["overrides"] = {"/Trigger": {"active": False}}
    children.append(finish)
    doc = {"objects": [{"template": "LevelData", "name": name, "transform": {"position": [0, 0, ORIGIN_Z]},
                        "overrides": {"levelData": data, "/SpawnPoint": {"transform": {"position": [0, 1.2, 0]}}},
                        "children": children}]}
    work = {"level": n, "work": text, "metres": course_len, "loads": feats, "timed": True}
    return name, f"Stunt, level {n}: {text.lower()}", doc, work


def render(title, doc):
    return f"// {title}. Written by tools/make_stunt_levels.py from its course table.\n" + json.dumps(doc, indent=1) + "\n"


def main():
    def files():
        rows = []
        for n, row in enumerate(COURSES, 1):
            name, title, doc, work = level(n, row)
            rows.append(work)
            yield os.path.join(OUT, name + ".json"), render(title, doc)
        yield countdown.table_file(12, RULE, rows)

    return write_all(files(), "tools/make_stunt_levels.py")

if __name__ == "__main__":
    sys.exit(main())
