#!/usr/bin/env python3
"""Writes the picture puzzle: its pictures and pieces, one board template a level and the scene.

    tools/make_puzzle.py            write content/textures/puzzle/, content/templates/puzzle/ and
                                    content/scenes/PuzzleMode.json
    tools/make_puzzle.py --check    exit 1 when a written file differs from what the table gives

The pictures are construction machines drawn from simple shapes (no art is loaded). Each level
cuts its picture into a grid of pieces; the tray holds them shuffled. Geometry: the camera looks
along +z from 15 m, 100 reference pixels a metre on the board plane, so a texture pixel is a
screen pixel and a sprite (100 pixels a unit) shows at its own size.
"""
import json
import os
import random
import struct
import sys
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
CONTENT = os.path.join(ROOT, "content")

# Board geometry in metres on the plane z = 0 (screen pixel X, Y -> x = (X - 640) / 100, y = (360 - Y) / 100).
PIC_W, PIC_H = 640, 480
PIC_CENTRE = (-1.6, -0.4)  # screen centre (480, 400)
TRAY_X = 4.8  # screen x 960..1280, the full height
TRAY_W, TRAY_H = 3.2, 7.2
CELL_H = 1.5
CELL_X = (-0.75, 0.75)  # gaps of 0.3 m between and beside the pieces take tray drags
FIRST_ROW_Y = 2.75

# level, title, picture, columns, rows
LEVELS = [
    (1, "Excavator", "excavator", 2, 2),
    (2, "Dump truck", "dumptruck", 3, 2),
    (3, "Wheel loader", "loader", 3, 3),
    (4, "Forklift", "forklift", 4, 3),
    (5, "Mobile crane", "crane", 5, 3),
    (6, "Bulldozer", "bulldozer", 4, 4),
    (7, "Road roller", "roller", 5, 4),
    (8, "Building site", "site", 6, 4),
]


# ---- drawing ------------------------------------------------------------------------------------

class Canvas:
    def __init__(self, w, h, alpha=False):
        self.w, self.h, self.alpha = w, h, alpha
        self.n = 4 if alpha else 3
        self.px = bytearray(w * h * self.n)

    def put(self, x, y, c):
        i = (y * self.w + x) * self.n
        if self.alpha:
            self.px[i:i + 4] = bytes(c if len(c) == 4 else (*c, 255))
        else:
            self.px[i:i + 3] = bytes(c[:3])

    def get(self, x, y):
        i = (y * self.w + x) * self.n
        return tuple(self.px[i:i + self.n])

    def span(self, y, x0, x1, c):
        if y < 0 or y >= self.h:
            return
        x0, x1 = max(0, int(round(x0))), min(self.w, int(round(x1)))
        for x in range(x0, x1):
            self.put(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        for y in range(max(0, int(y0)), min(self.h, int(y1))):
            self.span(y, x0, x1, c)

    def poly(self, pts, c):
        ys = [p[1] for p in pts]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            yc = y + 0.5
            xs = []
            for i in range(len(pts)):
                (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
                if (ay <= yc < by) or (by <= yc < ay):
                    xs.append(ax + (yc - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                self.span(y, xs[i], xs[i + 1], c)

    def circle(self, cx, cy, r, c):
        for y in range(max(0, int(cy - r)), min(self.h, int(cy + r) + 1)):
            d = r * r - (y + 0.5 - cy) ** 2
            if d > 0:
                s = d ** 0.5
                self.span(y, cx - s, cx + s, c)

    def line(self, x0, y0, x1, y1, w, c):
        dx, dy = x1 - x0, y1 - y0
        n = max((dx * dx + dy * dy) ** 0.5, 1e-6)
        ox, oy = -dy / n * w / 2, dx / n * w / 2
        self.poly([(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)], c)

    def rrect(self, x0, y0, x1, y1, r, c):
        self.rect(x0 + r, y0, x1 - r, y1, c)
        self.rect(x0, y0 + r, x1, y1 - r, c)
        for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r), (x1 - r, y1 - r)):
            self.circle(cx, cy, r, c)

    def crop(self, x0, y0, w, h):
        out = Canvas(w, h, self.alpha)
        for y in range(h):
            i = ((y0 + y) * self.w + x0) * self.n
            out.px[y * w * self.n:(y + 1) * w * self.n] = self.px[i:i + w * self.n]
        return out

    def png(self):
        raw = bytearray()
        row = self.w * self.n
        for y in range(self.h):
            raw.append(0)
            raw.extend(self.px[y * row:(y + 1) * row])

        def chunk(kind, body):
            c = struct.pack(">I", len(body)) + kind + body
            return c + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        kind = 6 if self.alpha else 2
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, kind, 0, 0, 0))
        return data + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")


def hexc(s):
    s = s.lstrip("#")
    return tuple(int(s[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


YELLOW, ORANGE, DARK, STEEL, GLASS = hexc("#F2B705"), hexc("#F27405"), hexc("#2B2B2B"), hexc("#8C8C8C"), hexc("#9BD4F2")
RED, BLUE, WHITE, GREEN = hexc("#D93B30"), hexc("#2F6DB5"), hexc("#F5F5F0"), hexc("#4E9A3A")


def scene(cv, sky_top, sky_low, ground, seed):
    rnd = random.Random(seed)
    for y in range(cv.h):
        cv.span(y, 0, cv.w, mix(sky_top, sky_low, y / cv.h))
    cv.circle(cv.w - 90, 80, 38, hexc("#FFE27A"))
    for _ in range(3):
        x, y = rnd.randint(40, cv.w - 200), rnd.randint(40, 150)
        for dx, dy, r in ((0, 0, 26), (30, -12, 32), (62, 0, 24), (30, 8, 26)):
            cv.circle(x + dx, y + dy, r, WHITE)
    hill = mix(GREEN, sky_low, 0.35)
    cv.poly([(0, 330), (120, 270), (260, 320), (420, 250), (560, 300), (cv.w, 260), (cv.w, 360), (0, 360)], hill)
    cv.rect(0, 350, cv.w, cv.h, ground)
    for _ in range(60):
        x, y = rnd.randint(0, cv.w - 8), rnd.randint(360, cv.h - 4)
        cv.rect(x, y, x + rnd.randint(4, 14), y + 3, mix(ground, DARK, 0.25))


def wheel(cv, cx, cy, r):
    cv.circle(cx, cy, r, DARK)
    cv.circle(cx, cy, r * 0.55, STEEL)
    cv.circle(cx, cy, r * 0.2, DARK)


def track(cv, x0, x1, y, h):
    cv.rrect(x0, y, x1, y + h, h / 2, DARK)
    n = 5
    for i in range(n):
        wheel(cv, x0 + h / 2 + (x1 - x0 - h) * i / (n - 1), y + h / 2, h * 0.32)


def cab(cv, x0, y0, x1, y1, paint):
    cv.rect(x0, y0, x1, y1, paint)
    cv.rect(x0 + 8, y0 + 8, x1 - 8, y0 + (y1 - y0) * 0.55, GLASS)


def draw_excavator(cv):
    scene(cv, hexc("#5DA9E9"), hexc("#CDE9F6"), hexc("#A0744B"), 1)
    track(cv, 130, 420, 380, 60)
    cv.rect(150, 300, 430, 380, YELLOW)
    cv.rect(150, 290, 250, 305, DARK)
    cab(cv, 300, 200, 410, 300, YELLOW)
    cv.line(330, 300, 470, 150, 34, YELLOW)
    cv.line(470, 150, 560, 300, 26, YELLOW)
    cv.poly([(540, 290), (610, 300), (600, 360), (545, 340)], DARK)
    cv.circle(470, 150, 16, DARK)


def draw_dumptruck(cv):
    scene(cv, hexc("#4F8FD6"), hexc("#F2D9B5"), hexc("#B08454"), 2)
    cv.rect(100, 330, 560, 370, DARK)
    cv.poly([(90, 200), (420, 200), (450, 330), (110, 330)], ORANGE)
    cv.rect(95, 190, 430, 205, mix(ORANGE, DARK, 0.3))
    cab(cv, 440, 220, 560, 340, ORANGE)
    for x in (170, 270, 490):
        wheel(cv, x, 390, 45)
    cv.poly([(200, 200), (260, 150), (330, 160), (380, 200)], hexc("#8A6A45"))


def draw_loader(cv):
    scene(cv, hexc("#3F7CC4"), hexc("#BFE0F0"), hexc("#9A7A52"), 3)
    cv.rect(140, 300, 420, 380, YELLOW)
    cab(cv, 200, 190, 320, 300, YELLOW)
    cv.rect(120, 280, 170, 330, DARK)
    for x in (200, 380):
        wheel(cv, x, 390, 55)
    cv.line(380, 300, 500, 330, 26, YELLOW)
    cv.poly([(470, 280), (580, 290), (590, 390), (480, 370)], DARK)
    cv.poly([(480, 290), (570, 298), (578, 380), (488, 362)], STEEL)


def draw_forklift(cv):
    scene(cv, hexc("#6BB0E0"), hexc("#E6F3F8"), hexc("#8F8F86"), 4)
    cv.rect(150, 300, 400, 380, ORANGE)
    cv.rect(150, 190, 160, 300, DARK)
    cv.rect(300, 190, 310, 300, DARK)
    cv.rect(145, 180, 315, 195, DARK)
    cv.rect(120, 300, 160, 360, DARK)
    cv.rect(410, 120, 430, 400, STEEL)
    cv.rect(430, 380, 560, 392, STEEL)
    cv.rect(440, 330, 560, 380, hexc("#B5824A"))
    cv.rect(450, 290, 550, 330, BLUE)
    for x in (210, 360):
        wheel(cv, x, 395, 40)


def draw_crane(cv):
    scene(cv, hexc("#4A86C8"), hexc("#F4E3C3"), hexc("#9C8060"), 5)
    cv.rect(60, 330, 560, 380, RED)
    cab(cv, 470, 260, 560, 335, RED)
    cv.rect(200, 280, 330, 330, RED)
    cv.line(250, 300, 600, 60, 26, YELLOW)
    cv.line(600, 60, 600, 250, 3, DARK)
    cv.rect(585, 250, 615, 270, DARK)
    cv.rect(575, 270, 625, 300, BLUE)
    for x in (110, 190, 400, 500):
        wheel(cv, x, 395, 36)
    cv.rect(60, 375, 90, 420, STEEL)
    cv.rect(530, 375, 560, 420, STEEL)


def draw_bulldozer(cv):
    scene(cv, hexc("#E98B4F"), hexc("#F8D6A0"), hexc("#8E6A42"), 6)
    track(cv, 150, 460, 370, 70)
    cv.rect(170, 290, 450, 370, YELLOW)
    cab(cv, 200, 180, 330, 290, YELLOW)
    cv.rect(380, 250, 395, 290, DARK)
    cv.line(450, 340, 520, 350, 18, YELLOW)
    cv.poly([(510, 270), (560, 280), (565, 440), (505, 440)], DARK)
    cv.poly([(518, 282), (552, 290), (556, 430), (514, 430)], STEEL)
    cv.poly([(560, 330), (640, 300), (640, 440), (566, 440)], hexc("#7A5A38"))


def draw_roller(cv):
    scene(cv, hexc("#5B9BD5"), hexc("#DCEBF5"), hexc("#555555"), 7)
    cv.rect(0, 400, cv.w, 412, WHITE)
    cv.rect(200, 280, 470, 360, YELLOW)
    cab(cv, 300, 170, 420, 285, YELLOW)
    cv.rect(290, 160, 430, 175, DARK)
    cv.rrect(80, 300, 230, 440, 20, STEEL)
    cv.rect(90, 300, 220, 315, YELLOW)
    wheel(cv, 430, 390, 55)


def draw_site(cv):
    scene(cv, hexc("#3C78BE"), hexc("#C7E3F3"), hexc("#A57C50"), 8)
    cv.rect(40, 180, 200, 360, hexc("#C9B9A0"))
    for y in (200, 260, 320):
        for x in (60, 110, 160):
            cv.rect(x, y, x + 26, y + 30, GLASS)
    cv.rect(230, 60, 242, 360, YELLOW)
    cv.line(150, 70, 420, 70, 10, YELLOW)
    cv.line(420, 70, 420, 200, 2, DARK)
    cv.rect(405, 200, 435, 225, hexc("#B5824A"))
    track(cv, 380, 560, 400, 40)
    cv.rect(390, 350, 560, 400, YELLOW)
    cab(cv, 480, 290, 550, 350, YELLOW)
    cv.line(470, 350, 560, 260, 20, YELLOW)
    cv.line(560, 260, 610, 350, 16, YELLOW)
    cv.poly([(600, 340), (635, 350), (630, 385), (600, 372)], DARK)
    cv.rect(60, 400, 300, 430, ORANGE)
    cab(cv, 250, 370, 320, 430, ORANGE)
    for x in (100, 200, 290):
        wheel(cv, x, 445, 24)
    cv.poly([(80, 400), (140, 370), (220, 375), (260, 400)], hexc("#8A6A45"))


PICTURES = {"excavator": draw_excavator, "dumptruck": draw_dumptruck, "loader": draw_loader,
            "forklift": draw_forklift, "crane": draw_crane, "bulldozer": draw_bulldozer,
            "roller": draw_roller, "site": draw_site}


def piece_image(tile):
    """A tile with a dark edge and a light inner bevel, so pieces read as pieces."""
    w, h = tile.w, tile.h
    for y in range(h):
        for x in range(w):
            d = min(x, y, w - 1 - x, h - 1 - y)
            if d < 2:
                tile.put(x, y, (30, 30, 30))
            elif d < 4:
                tile.put(x, y, mix(tile.get(x, y), (255, 255, 255), 0.45))
    return tile


def guide_image(pic, cols, rows):
    """The faint picture under the slots, with the slot grid drawn on it."""
    out = Canvas(pic.w, pic.h)
    for y in range(pic.h):
        for x in range(pic.w):
            c = pic.get(x, y)
            g = (c[0] * 30 + c[1] * 59 + c[2] * 11) // 100
            out.put(x, y, mix((g, g, g), (235, 235, 228), 0.6))
    for c in range(cols + 1):
        x = min(pic.w - 2, c * pic.w // cols)
        out.rect(x - 1, 0, x + 2, pic.h, (120, 120, 115))
    for r in range(rows + 1):
        y = min(pic.h - 2, r * pic.h // rows)
        out.rect(0, y - 1, pic.w, y + 2, (120, 120, 115))
    return out


def tray_image():
    cv = Canvas(320, 720)
    for y in range(720):
        cv.span(y, 0, 320, mix(hexc("#3A4750"), hexc("#283238"), y / 720))
    cv.rect(0, 0, 6, 720, hexc("#F2B705"))
    for y in range(0, 720, 48):
        cv.rect(6, y, 320, y + 2, hexc("#323E46"))
    return cv


def hand_image():
    """A pointing hand, fingertip at the top centre."""
    cv = Canvas(96, 96, alpha=True)
    outline, skin = (40, 40, 40, 255), (255, 246, 230, 255)
    for grow, col in ((4, outline), (0, skin)):
        cv.rrect(38 - grow, 4 - grow, 58 + grow, 60, 10 + grow / 2, col)
        cv.rrect(22 - grow, 40 - grow, 80 + grow, 90 + grow, 14 + grow / 2, col)
        cv.rrect(8 - grow, 52 - grow, 30 + grow, 76 + grow, 10 + grow / 2, col)
    for x in (44, 58):
        cv.rect(x, 46, x + 2, 60, (150, 140, 130, 255))
    return cv


def ring_image():
    cv = Canvas(96, 96, alpha=True)
    for y in range(96):
        for x in range(96):
            d = ((x - 47.5) ** 2 + (y - 47.5) ** 2) ** 0.5
            if 36 <= d <= 46:
                cv.put(x, y, (255, 215, 60, 255))
    return cv


# ---- level content ------------------------------------------------------------------------------

def cells(cols, rows):
    w, h = PIC_W // cols, PIC_H // rows
    return w, h


def tray_order(level, n):
    order = list(range(1, n + 1))
    random.Random(1000 + level).shuffle(order)
    return order


def r4(v):
    return round(v, 4)


def screen_px(x, y):
    return (r4(640 + x * 100), r4(360 - y * 100))


def board(level, title, pic, cols, rows):
    tw, th = cells(cols, rows)
    w, h = tw / 100, th / 100
    n = cols * rows
    scale = r4(min(1.0, 1.2 / w, 1.2 / h))
    box = r4(0.3 * min(w, h))
    slots, pieces = [], []
    for r in range(rows):
        for c in range(cols):
            k = r * cols + c + 1
            slots.append({"name": f"P{k}", "x": r4(-PIC_W / 200 + (c + 0.5) * w), "y": r4(PIC_H / 200 - (r + 0.5) * h),
                          "sprite": f"asset:puzzle/l{level}_p{k}"})
    order = tray_order(level, n)
    for i, k in enumerate(order):
        pieces.append({"name": f"P{k}", "x": CELL_X[i % 2], "y": r4(FIRST_ROW_Y - (i // 2) * CELL_H),
                       "sprite": f"asset:puzzle/l{level}_p{k}"})
    content_h = (len(order) + 1) // 2 * CELL_H * 100 + 40
    tutorial = level == 1
    goal = f"Drag the {n} pieces from the tray onto their places in the picture."
    doc = {
        "name": f"PuzzleLevel{level}",
        "active": False,
        "children": [
            {"name": "Hud", "components": {
                "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                "Canvas": {"sortingOrder": 1}},
             "children": [
                 {"template": "UiLabel", "name": "Title", "overrides": {
                     "RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [480, -50], "sizeDelta": [640, 56]},
                     "Text": {"text": f"Puzzle {level} of 8: {title}", "fontSize": 36, "fontStyle": 1, "color": "#FFD23FFF"}}},
                 {"template": "UiLabel", "name": "Goal", "overrides": {
                     "RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [480, -108], "sizeDelta": [760, 44]},
                     "Text": {"text": goal, "fontSize": 24}}}
             ]},
            {"name": "Guide", "transform": {"position": [PIC_CENTRE[0], PIC_CENTRE[1], 0]},
             "components": {"SpriteRenderer": {"sprite": f"asset:puzzle/l{level}_guide"}}},
            {"name": "Slots", "transform": {"position": [PIC_CENTRE[0], PIC_CENTRE[1], 0]},
             "children": [{"repeat": {"rows": slots, "template": "PuzzleSlot", "name": "{name}",
                                      "transform": {"position": ["{x}", "{y}", 0]},
                                      "overrides": {"SpriteRenderer": {"sprite": "{sprite}"},
                                                    "BoxCollider2D": {"size": [r4(0.6 * w), r4(0.6 * h)]}}}}]},
            {"template": "PuzzleTray", "name": "Tray", "transform": {"position": [TRAY_X, 0, 0]},
             "overrides": {"/Content": {"RectTransform": {"sizeDelta": [320, content_h]}}},
             "children": []},
        ],
    }
    piece_overrides = {"SpriteRenderer": {"sprite": "{sprite}"},
                       "PolygonCollider2D": {"points": [[-w / 2, -h / 2], [w / 2, -h / 2], [w / 2, h / 2], [-w / 2, h / 2]]},
                       "BoxCollider2D": {"size": [box, box]}}
    if tutorial:
        # Only the first piece of the tutorial is unlocked at the start.
        piece_overrides["PolygonCollider2D"]["enabled"] = "{unlocked}"
        for i, p in enumerate(pieces):
            p["unlocked"] = i == 0
    piece_overrides["PolygonCollider2D"]["points"] = [[r4(a), r4(b)] for a, b in piece_overrides["PolygonCollider2D"]["points"]]
    doc["children"][3]["overrides"]["/Content"]["children"] = [
        {"repeat": {"rows": pieces, "template": "PuzzlePiece", "name": "{name}",
                    "transform": {"position": ["{x}", "{y}", 0], "scale": [scale, scale, 1]},
                    "overrides": piece_overrides}}]
    if tutorial:
        doc["children"].append(tutorial_node(level, pieces, slots, scale))
    return doc, n + (1 if tutorial else 0)


def tutorial_node(level, pieces, slots, scale):
    """Hands[0], [1]: the first two pieces; Hands[2]: the tip's OK button; Hands[3], [4]: the last two."""
    slot_at = {s["name"]: s for s in slots}

    def hand(name, piece, text):
        px, py = screen_px(TRAY_X + piece["x"], piece["y"])
        s = slot_at[piece["name"]]
        sx, sy = screen_px(PIC_CENTRE[0] + s["x"], PIC_CENTRE[1] + s["y"])
        return {"name": name, "active": name == "Hand0", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                "children": [
                    {"template": "PuzzleHand", "name": "Hand",
                     "overrides": {"RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [px + 10, -(py + 44)]}}},
                    {"template": "PuzzleTarget", "name": "Target",
                     "overrides": {"RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [sx, -sy]}}},
                    {"template": "UiLabel", "name": "Tip",
                     "overrides": {"RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [480, -140], "sizeDelta": [900, 36]},
                                   "Text": {"text": text, "fontSize": 24, "color": "#FFD23FFF"}}}]}

    hands = [hand("Hand0", pieces[0], "Drag the piece under the hand onto the ring."),
             hand("Hand1", pieces[1], "Well done! Now this one.")]
    hands.append({"name": "Hand2", "active": False, "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                  "children": [{"template": "PuzzleHand", "name": "Hand",
                                "overrides": {"RectTransform": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [10, -130]}}}]})
    hands.append(hand("Hand3", pieces[2], "Drag the last pieces onto the picture."))
    hands.append(hand("Hand4", pieces[3], "One more to finish the picture!"))
    for h in hands[3:]:
        h["active"] = False
    hands[1]["active"] = False
    return {
        "name": "Tutorial",
        "components": {
            "RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "Canvas": {"sortingOrder": 5},
            "PuzzleTutorial": {"Hands": [f"./Hand{i}" for i in range(5)],
                               "Parts": [f"~/Tray/Content/{p['name']}" for p in pieces],
                               "Tut3Parts": ["./TipShade", "./TipCard"]}},
        "children": [
            {"template": "FullScreenImage", "name": "TipShade", "active": False, "overrides": {"Image": {"color": "#000000A0"}}},
            {"name": "TipCard", "active": False,
             "components": {"RectTransform": {"sizeDelta": [620, 300]}, "Image": {"color": "#26333AF0"}},
             "children": [
                 {"template": "UiLabel", "name": "Title", "overrides": {
                     "RectTransform": {"anchoredPosition": [0, 100], "sizeDelta": [580, 50]},
                     "Text": {"text": "Green means right", "fontSize": 34, "fontStyle": 1, "color": "#FFD23FFF"}}},
                 {"template": "UiLabel", "name": "Text", "overrides": {
                     "RectTransform": {"anchoredPosition": [0, 20], "sizeDelta": [580, 90]},
                     "Text": {"text": "A piece turns green over its own place and red over a wrong one.\nLet go on green and it stays.", "fontSize": 24}}},
                 {"template": "UiButton", "name": "OK", "overrides": {
                     "RectTransform": {"anchoredPosition": [0, -90], "sizeDelta": [200, 64]},
                     "/Label": {"Text": {"text": "OK"}},
                     "Button": {"onClick": [{"target": "~/Tutorial", "component": "PuzzleTutorial", "method": "Tut3"}]}}}
             ]},
        ] + hands,
    }


def scene_doc(counts):
    levels = [f"template:PuzzleLevel{lv}" for lv, *_ in LEVELS]
    pictures = [{"name": f"Picture{lv}", "active": False,
                 "components": {"RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [480, -400], "sizeDelta": [PIC_W, PIC_H]},
                                "Image": {"sprite": f"asset:puzzle/l{lv}_full", "raycastTarget": False}}} for lv, *_ in LEVELS]
    # Escape presses the pause button and, on the pause panel, Resume.
    back_keys = {"UiKeyBinding": {"key": "Escape"}}

    def panel_buttons(rows):
        out = []
        for name, label, y, calls in rows:
            b = {"template": "UiButton", "name": name,
                 "overrides": {"RectTransform": {"anchoredPosition": [0, y]}, "/Label": {"Text": {"text": label}},
                               "Button": {"onClick": calls}}}
            if name == "Resume":
                b["components"] = back_keys
            out.append(b)
        return out
    mgr = {"target": "/PuzzleManager", "component": "PuzzleLevelManager"}

    def call(method, arg=None):
        b = dict(mgr, method=method)
        if arg is not None:
            b["arg"] = arg
        return b

    def close(path):
        return {"target": path, "component": "GameObject", "method": "SetActive", "arg": False}

    def panel(name, title, rows):
        return {"template": "FullScreenImage", "name": name, "active": False,
                "overrides": {"Image": {"color": "#000000B0"}},
                "children": [{"name": "Card", "components": {"RectTransform": {"sizeDelta": [520, 440]}, "Image": {"color": "#26333AFF"}},
                              "children": [{"template": "UiLabel", "name": "Title", "overrides": {
                                  "RectTransform": {"anchoredPosition": [0, 160]},
                                  "Text": {"text": title, "fontSize": 42, "fontStyle": 1, "color": "#FFD23FFF"}}}] + panel_buttons(rows)}]}

    return {
        "objects": [
            {"template": "KeepAlive"},
            {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -15]},
             "components": {"Camera": {"fieldOfView": 26.9915, "clearFlags": 2, "backgroundColor": "#1E2A30FF", "farClipPlane": 100},
                            "SafeAreaCamera": {}}},
            {"name": "PuzzleManager",
             "components": {
                 "AudioSource": {"playOnAwake": False},
                 "PuzzleLevelManager": {
                     "Puzzles": counts, "Levels": levels, "DisplayImage": "/Canvas/DisplayImage",
                     "LoadingScreen": "/Canvas/LoadingScreen", "LevelCompletePanel": "/Canvas/LevelCompletePanel",
                     "LevelFailedPanel": "/Canvas/LevelFailedPanel", "PausePanel": "/Canvas/PausePanel",
                     "Particles": "/Particles", "Right": "asset:levelup", "Wrong": "asset:error"}}},
            {"template": "PuzzleCelebration", "name": "Particles", "active": False,
             "transform": {"position": [PIC_CENTRE[0], PIC_CENTRE[1] - 2.4, -1]}},
            {"name": "Canvas",
             "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                            "Canvas": {"sortingOrder": 10}, "UiFocusNavigation": {}},
             "children": [
                 {"template": "UiButton", "name": "PauseButton", "components": back_keys,
                  "overrides": {"RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [75, -45], "sizeDelta": [110, 56]},
                                "/Label": {"Text": {"text": "Pause", "fontSize": 26}},
                                "Button": {"onClick": [call("Pause", True)]}}},
                 {"name": "DisplayImage", "active": False,
                  "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
                  "children": pictures + [
                      {"template": "UiLabel", "name": "Caption", "overrides": {
                          "RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [480, -100], "sizeDelta": [760, 56]},
                          "Text": {"text": "Remember the picture!", "fontSize": 38, "fontStyle": 1, "color": "#FFD23FFF"}}}]},
                 panel("PausePanel", "Paused", [
                     ("Resume", "Resume", 50, [call("Pause", False)]),
                     ("Restart", "Restart", -40, [call("Pause", False), call("Restart")]),
                     ("Menu", "Menu", -130, [call("MainMenu")])]),
                 panel("LevelCompletePanel", "Picture complete!", [
                     ("Next", "Next", 50, [close("/Canvas/LevelCompletePanel"), call("Next")]),
                     ("Restart", "Play again", -40, [close("/Canvas/LevelCompletePanel"), call("Restart")]),
                     ("Menu", "Menu", -130, [call("MainMenu")])]),
                 panel("LevelFailedPanel", "Try again", [
                     ("Restart", "Restart", 50, [close("/Canvas/LevelFailedPanel"), call("Restart")]),
                     ("Menu", "Menu", -40, [call("MainMenu")])]),
                 {"template": "FullScreenImage", "name": "LoadingScreen",
                  "overrides": {"Image": {"color": "#1C262BFF"}},
                  "children": [{"template": "UiLabel", "name": "Text", "overrides": {
                      "Text": {"text": "Loading...", "fontSize": 44, "fontStyle": 1, "color": "#FFD23FFF"}}}]},
             ]},
        ]
    }


HEADER_SCENE = ("// The picture puzzle's scene, written by tools/make_puzzle.py (edit the tool, not this file).\n"
                "// The manager builds the board of the chosen level from templates/puzzle/PuzzleLevel<L>.\n")
HEADER_BOARD = "// Board of puzzle level {level}, written by tools/make_puzzle.py (edit the tool, not this file).\n"


def dump(doc):
    return json.dumps(doc, indent=1) + "\n"


def outputs():
    files = {}
    files["textures/puzzle/tray.png"] = tray_image().png()
    files["textures/puzzle/hand.png"] = hand_image().png()
    files["textures/puzzle/ring.png"] = ring_image().png()
    counts = []
    for level, title, pic, cols, rows in LEVELS:
        cv = Canvas(PIC_W, PIC_H)
        PICTURES[pic](cv)
        files[f"textures/puzzle/l{level}_full.png"] = cv.png()
        files[f"textures/puzzle/l{level}_guide.png"] = guide_image(cv, cols, rows).png()
        tw, th = cells(cols, rows)
        for r in range(rows):
            for c in range(cols):
                k = r * cols + c + 1
                files[f"textures/puzzle/l{level}_p{k}.png"] = piece_image(cv.crop(c * tw, r * th, tw, th)).png()
        doc, count = board(level, title, pic, cols, rows)
        counts.append(count)
        files[f"templates/puzzle/PuzzleLevel{level}.json"] = (HEADER_BOARD.format(level=level) + dump(doc)).encode()
    files["scenes/PuzzleMode.json"] = (HEADER_SCENE + dump(scene_doc(counts))).encode()
    return files


def png_pixels(data):
    """Header and decompressed pixel rows: another zlib may pack the same image differently."""
    pos, header, idat = 8, b"", b""
    while pos + 8 <= len(data):
        (size,) = struct.unpack(">I", data[pos:pos + 4])
        kind, body = data[pos + 4:pos + 8], data[pos + 8:pos + 8 + size]
        if kind == b"IHDR":
            header = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + size
    try:
        return header, zlib.decompress(idat)
    except zlib.error:
        return header, None


def same(rel, old, new):
    if old is None:
        return False
    if rel.endswith(".png"):
        return png_pixels(old) == png_pixels(new)
    return old == new


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    for rel, data in outputs().items():
        path = os.path.join(CONTENT, rel)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if same(rel, old, data):
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    if stale:
        print("stale puzzle content (run tools/make_puzzle.py):", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
