#!/usr/bin/env python3
"""Draws the program's icon: kestrane.svg and icons/<size>.png beside this script (run it after
changing a shape). A dark tile in the default skin's colours with two lines of text, a tide's wave
and the command line's prompt.

Plain Python only: the same shapes written as SVG and rasterised with 4x4 supersampling by a
minimal PNG writer, so the pictures at every size match the scalable one.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SIZES = (16, 32, 48, 64, 128, 256)
BOX = 256  # the shapes' own coordinates

# The default skin's colours (see the palette notes at the top of skins/tide/tide.skn).
BASE = "#15191e"
EDGE = "#3a4452"
MUTED = "#8b95a3"
ACCENT = "#5fb3b3"
TEXT = "#d5dae1"


def wave(x0, x1, y, amplitude, periods, steps=48):
    return [(x0 + (x1 - x0) * i / steps, y - amplitude * math.sin(2 * math.pi * periods * i / steps))
            for i in range(steps + 1)]


# Each shape: ("tile", x0, y0, x1, y1, radius, colour) or ("line", points, width, colour); later
# ones are drawn over earlier ones.
SHAPES = [
    ("tile", 16, 16, 240, 240, 48, EDGE),
    ("tile", 24, 24, 232, 232, 40, BASE),
    ("line", [(64, 72), (192, 72)], 18, MUTED),
    ("line", [(64, 108), (160, 108)], 18, MUTED),
    ("line", wave(64, 192, 146, 9, 1.5), 16, ACCENT),
    ("line", [(64, 176), (90, 194), (64, 212)], 16, TEXT),
    ("line", [(112, 208), (156, 208)], 16, ACCENT),
]


def svg():
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{BOX}" height="{BOX}" viewBox="0 0 {BOX} {BOX}">']
    for shape in SHAPES:
        if shape[0] == "tile":
            _, x0, y0, x1, y1, r, colour = shape
            parts.append(f'  <rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{r}" fill="{colour}"/>')
        else:
            _, points, width, colour = shape
            text = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
            parts.append(f'  <polyline points="{text}" fill="none" stroke="{colour}" stroke-width="{width}" '
                         'stroke-linecap="round" stroke-linejoin="round"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def inside_tile(x0, y0, x1, y1, r):
    def inside(x, y):
        dx = max(x0 + r - x, 0.0, x - (x1 - r))
        dy = max(y0 + r - y, 0.0, y - (y1 - r))
        return x0 <= x <= x1 and y0 <= y <= y1 and dx * dx + dy * dy <= r * r
    return inside, (x0, y0, x1, y1)


def inside_line(points, width):
    half = width / 2

    def near(x, y, a, b):
        (ax, ay), (bx, by) = a, b
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy or 1e-9)))
        return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= half

    def inside(x, y):
        return any(near(x, y, points[i], points[i + 1]) for i in range(len(points) - 1))
    xs, ys = [p[0] for p in points], [p[1] for p in points]
    return inside, (min(xs) - half, min(ys) - half, max(xs) + half, max(ys) + half)


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


def png(size):
    scale = BOX / size
    px = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]
    for shape in SHAPES:
        if shape[0] == "tile":
            inside, bounds = inside_tile(*shape[1:6])
        else:
            inside, bounds = inside_line(shape[1], shape[2])
        r, g, b = rgb(shape[-1])
        # Only the pixels the shape can reach are sampled.
        for y in range(max(0, int(bounds[1] / scale)), min(size, int(bounds[3] / scale) + 1)):
            for x in range(max(0, int(bounds[0] / scale)), min(size, int(bounds[2] / scale) + 1)):
                hits = sum(inside((x + (sx + 0.5) / 4) * scale, (y + (sy + 0.5) / 4) * scale)
                           for sy in range(4) for sx in range(4))
                if not hits:
                    continue
                a = hits / 16
                pr, pg, pb, pa = px[y][x]
                na = a + pa * (1 - a)
                px[y][x] = tuple((c * a + pc * pa * (1 - a)) / na for c, pc in ((r, pr), (g, pg), (b, pb))) + (na,)
    raw = b"".join(b"\0" + b"".join(bytes(round(c * 255) for c in p) for p in row) for row in px)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    with open(os.path.join(HERE, "kestrane.svg"), "w") as f:
        f.write(svg())
    os.makedirs(os.path.join(HERE, "icons"), exist_ok=True)
    for size in SIZES:
        with open(os.path.join(HERE, "icons", f"{size}.png"), "wb") as f:
            f.write(png(size))


if __name__ == "__main__":
    main()
