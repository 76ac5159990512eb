#!/usr/bin/env python3
"""Writes the ground and material textures under content/textures/ from seeded noise.

The PNGs are committed; run this again only to change them (the same seed gives the same bytes):
    tools/make_textures.py [content/textures]
Every image tiles: the noise wraps at the image edge.
"""
import math
import os
import random
import struct
import sys
import zlib


def write_png(path, width, height, rgb):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw.extend(rgb[y * width * 3:(y + 1) * width * 3])

    def chunk(kind, body):
        c = struct.pack(">I", len(body)) + kind + body
        return c + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


class Noise:
    """Tiling value noise: a lattice of `period` cells that wraps."""

    def __init__(self, seed, period):
        rng = random.Random(seed)
        self.period = period
        self.values = [rng.random() for _ in range(period * period)]

    def at(self, x, y):
        p = self.period
        x0, y0 = int(math.floor(x)) % p, int(math.floor(y)) % p
        fx, fy = x - math.floor(x), y - math.floor(y)
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        v = self.values
        a, b = v[y0 * p + x0], v[y0 * p + (x0 + 1) % p]
        c, d = v[((y0 + 1) % p) * p + x0], v[((y0 + 1) % p) * p + (x0 + 1) % p]
        return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy


def fractal(seed, size, base, octaves):
    layers = [Noise(seed * 31 + i, base * 2 ** i) for i in range(octaves)]

    def f(x, y):
        total, amp, norm = 0.0, 1.0, 0.0
        for i, n in enumerate(layers):
            s = n.period / size
            total += n.at(x * s, y * s) * amp
            norm += amp
            amp *= 0.5
        return total / norm

    return f


def image(size, shade):
    out = bytearray()
    for y in range(size):
        for x in range(size):
            r, g, b = shade(x, y)
            out.extend(max(0, min(255, int(round(c)))) for c in (r, g, b))
    return out


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def speckles(seed, size, count, radius):
    rng = random.Random(seed)
    return [(rng.randrange(size), rng.randrange(size), rng.uniform(0.5, 1) * radius, rng.random()) for _ in range(count)]


def stones_field(size, stones):
    """Per pixel: (shade, inside) of the nearest stone, wrapping round the edges."""
    field = [None] * (size * size)
    for (cx, cy, r, shade) in stones:
        ir = int(r) + 1
        for dy in range(-ir, ir + 1):
            for dx in range(-ir, ir + 1):
                d = math.hypot(dx, dy) / r
                if d > 1:
                    continue
                x, y = (cx + dx) % size, (cy + dy) % size
                field[y * size + x] = (shade, 1 - d)
    return field


def textures():
    n = 128
    out = {}

    f = fractal(1, n, 4, 5)
    g = fractal(2, n, 16, 3)
    out["dirt"] = (n, image(n, lambda x, y: mix((112, 84, 56), (160, 126, 88), f(x, y) * 0.7 + g(x, y) * 0.3)))

    f = fractal(3, n, 4, 4)
    g = fractal(4, n, 32, 2)
    out["sand"] = (n, image(n, lambda x, y: mix((196, 168, 118), (226, 204, 156), f(x, y) * 0.6 + g(x, y) * 0.4)))

    f = fractal(5, n, 4, 4)
    g = fractal(6, n, 64, 1)
    out["grass"] = (n, image(n, lambda x, y: mix((58, 92, 36), (110, 148, 58), f(x, y) * 0.5 + g(x, y) * 0.5)))

    f = fractal(7, n, 8, 3)
    field = stones_field(n, speckles(8, n, 700, 2.6))

    def gravel(x, y):
        base = mix((112, 108, 100), (134, 128, 118), f(x, y))
        s = field[y * n + x]
        if s:
            stone = mix((104, 100, 96), (160, 154, 144), s[0])
            return mix(mix(stone, (84, 80, 76), 0.3), stone, min(1, s[1] * 2.5))
        return mix(base, (88, 84, 78), 0.3)

    out["gravel"] = (n, image(n, gravel))

    f = fractal(9, n, 8, 4)
    grit = speckles(10, n, 900, 1.2)
    gf = stones_field(n, grit)

    def asphalt(x, y):
        c = mix((52, 52, 54), (78, 78, 80), f(x, y))
        s = gf[y * n + x]
        return mix(c, (110, 108, 104), s[0] * 0.6) if s else c

    out["asphalt"] = (n, image(n, asphalt))

    # A road tile: asphalt with white edge lines and a dashed yellow centre line (u across, v along).
    def road(x, y):
        c = asphalt(x, y)
        u = x / n
        if 0.04 < u < 0.07 or 0.93 < u < 0.96:
            return mix(c, (232, 232, 226), 0.9)
        if 0.485 < u < 0.515 and (y // 32) % 2 == 0:
            return mix(c, (236, 196, 40), 0.9)
        return c

    out["road"] = (n, image(n, road))

    f = fractal(11, n, 4, 5)
    g = fractal(12, n, 32, 2)

    def concrete(x, y):
        c = mix((150, 148, 142), (186, 184, 178), f(x, y) * 0.6 + g(x, y) * 0.4)
        if x % 64 == 0 or y % 64 == 0:  # slab joints
            c = mix(c, (96, 94, 90), 0.7)
        return c

    out["concrete"] = (n, image(n, concrete))

    f = fractal(13, n, 8, 4)
    clods = stones_field(n, speckles(14, n, 260, 3))

    def soil(x, y):
        c = mix((78, 56, 38), (118, 88, 60), f(x, y))
        s = clods[y * n + x]
        return mix(c, (60, 42, 28), 0.5 * s[1]) if s else c

    out["soil"] = (n, image(n, soil))

    f = fractal(15, n, 4, 5)
    g = fractal(16, n, 16, 3)

    def stone(x, y):
        v = f(x, y) * 0.7 + g(x, y) * 0.3
        c = mix((92, 90, 88), (158, 152, 144), v)
        if abs(g(x, y) - 0.5) < 0.012:  # cracks
            c = mix(c, (50, 48, 46), 0.6)
        return c

    out["stone"] = (n, image(n, stone))

    # Detail map: mid grey grain the shader doubles, so it darkens and lightens around 1.
    f = fractal(17, n, 32, 2)
    out["detail"] = (n, image(n, lambda x, y: (lambda v: (v, v, v))(108 + 40 * f(x, y))))
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "content", "textures")
    os.makedirs(root, exist_ok=True)
    for name, (size, rgb) in textures().items():
        write_png(os.path.join(root, name + ".png"), size, size, rgb)
        print(f"{name}.png {size}x{size}")


if __name__ == "__main__":
    main()
