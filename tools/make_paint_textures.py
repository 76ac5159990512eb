#!/usr/bin/env python3
"""Writes the vehicle paint textures under content/textures/: paint_<type>_0 is each vehicle's
factory paint, paint_1 .. paint_8 the colours of the customization screen (1-5 in the shop,
6-8 the daily-reward colours). 16x16 PNGs, a few hundred bytes each; the bytes never change
between runs.
    tools/make_paint_textures.py [content/textures]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_textures import write_png  # noqa: E402

SIZE = 16


def rgb(hexcode):
    return tuple(int(hexcode[i:i + 2], 16) for i in (0, 2, 4))


def solid(c):
    return lambda x, y: c


def stripes(a, b, width=4):
    return lambda x, y: a if ((x + y) // width) % 2 == 0 else b


def checks(a, b, cell=4):
    return lambda x, y: a if ((x // cell) + (y // cell)) % 2 == 0 else b


FACTORY = {"excavator": "F2B705", "forklift": "E8761C", "loader": "F0B416", "crane": "D8302A"}

COLOURS = [
    solid(rgb("C62828")),                            # 1 red
    solid(rgb("1565C0")),                            # 2 blue
    solid(rgb("2E7D32")),                            # 3 green
    solid(rgb("ECEFF1")),                            # 4 white
    stripes(rgb("F2B705"), rgb("212121")),           # 5 hazard stripes
    checks(rgb("6A1B9A"), rgb("AB47BC")),            # 6 purple checks (reward)
    stripes(rgb("00ACC1"), rgb("E0F7FA"), 2),        # 7 ice stripes (reward)
    checks(rgb("B0BEC5"), rgb("78909C"), 2),         # 8 steel plate (reward)
]


def write(path, paint):
    pixels = bytearray()
    for y in range(SIZE):
        for x in range(SIZE):
            pixels.extend(paint(x, y))
    write_png(path, SIZE, SIZE, pixels)


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("content", "textures")
    for name, code in FACTORY.items():
        write(os.path.join(out, f"paint_{name}_0.png"), solid(rgb(code)))
    for n, paint in enumerate(COLOURS, start=1):
        write(os.path.join(out, f"paint_{n}.png"), paint)


if __name__ == "__main__":
    main()
