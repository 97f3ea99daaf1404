#!/usr/bin/env python3
"""Draws the pictures of the default skin into skins/tide/images/ (run it after changing a shape).

Plain Python only: a few shapes as distance functions, 4x4 supersampling for smooth edges, and a
minimal PNG writer. Every picture is drawn at the size the skin shows it, so nothing is scaled.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "images")

# The skin's colours (see the palette notes at the top of tide.skn).
TEXT = (0xD5, 0xDA, 0xE1)
MUTED = (0x8B, 0x95, 0xA3)
DIM = (0x5A, 0x63, 0x70)
ACCENT = (0x5F, 0xB3, 0xB3)
INK = (0x10, 0x14, 0x18)
RED = (0xD0, 0x6A, 0x6A)
AMBER = (0xD8, 0xB0, 0x5C)
GREEN = (0x8C, 0xB8, 0x6A)
VIOLET = (0xA8, 0x96, 0xD0)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[(0.0, 0.0, 0.0, 0.0) for _ in range(w)] for _ in range(h)]

    def paint(self, inside, colour, alpha=1.0):
        """Composites colour over every pixel, weighted by the share of its 16 samples inside."""
        r, g, b = (c / 255.0 for c in colour)
        for y in range(self.h):
            for x in range(self.w):
                hits = 0
                for sy in range(4):
                    for sx in range(4):
                        if inside(x + (sx + 0.5) / 4.0, y + (sy + 0.5) / 4.0):
                            hits += 1
                if not hits:
                    continue
                a = alpha * hits / 16.0
                pr, pg, pb, pa = self.px[y][x]
                na = a + pa * (1 - a)
                mix = lambda c, pc: (c * a + pc * pa * (1 - a)) / na
                self.px[y][x] = (mix(r, pr), mix(g, pg), mix(b, pb), na)

    def save(self, name):
        raw = b""
        for row in self.px:
            raw += b"\0" + b"".join(
                bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255))) for r, g, b, a in row)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png)


# Shapes: each returns a predicate inside(x, y).
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2


def segment(x0, y0, x1, y1, width):
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / length2))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= width / 2
    return inside


def polyline(points, width):
    parts = [segment(*points[i], *points[i + 1], width) for i in range(len(points) - 1)]
    return lambda x, y: any(p(x, y) for p in parts)


def polygon(points):
    def inside(x, y):
        hit = False
        j = len(points) - 1
        for i, (xi, yi) in enumerate(points):
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit
    return inside


def union(*shapes):
    return lambda x, y: any(s(x, y) for s in shapes)


def minus(a, b):
    return lambda x, y: a(x, y) and not b(x, y)


def chevron(name, size, direction, colour, stroke=1.6):
    """An open chevron pointing up, down, left or right, centred in a square picture."""
    c = Canvas(size, size)
    m, h = size / 2, size * 0.22
    pts = {"up": [(m - 2 * h, m + h), (m, m - h), (m + 2 * h, m + h)],
           "down": [(m - 2 * h, m - h), (m, m + h), (m + 2 * h, m - h)],
           "left": [(m + h, m - 2 * h), (m - h, m), (m + h, m + 2 * h)],
           "right": [(m - h, m - 2 * h), (m + h, m), (m - h, m + 2 * h)]}[direction]
    c.paint(polyline(pts, stroke), colour)
    c.save(name)


def icon(name, colour, *shapes, size=18):
    c = Canvas(size, size)
    for s in shapes:
        c.paint(s, colour)
    c.save(name)


def person(head=(9, 3.6), body=()):
    """A stick figure: a head and the strokes of its body, in an 18-pixel square."""
    return union(circle(*head, 2.3), *[polyline(p, 2.0) for p in body])


def main():
    os.makedirs(OUT, exist_ok=True)
    # Arrows of scroll bars, drop-down boxes and panel switches, in the quiet and the lit colour.
    for d in ("up", "down", "left", "right"):
        chevron("arrow-" + d, 12, d, MUTED)
        chevron("arrow-" + d + "-hot", 12, d, TEXT)
        chevron("arrow-" + d + "-off", 12, d, DIM)
    chevron("drop", 14, "down", MUTED, 1.8)
    chevron("drop-hot", 14, "down", ACCENT, 1.8)
    chevron("open-left", 14, "right", ACCENT, 1.8)
    chevron("open-right", 14, "left", ACCENT, 1.8)

    # Tick of checked boxes (drawn on the accent fill) and the radio dot.
    icon("tick", INK, polyline([(3.2, 7.4), (5.8, 10.0), (10.8, 4.2)], 2.0), size=14)
    icon("dot", INK, circle(5, 5, 3.0), size=10)

    # Check boxes and radio buttons: the mark sits in the left 20 pixels of a 21-pixel picture
    # whose last column is empty, so the skin can stretch that column (nine-slice) under the label.
    def mark(name, round_, on, ring_colour, fill_colour):
        c = Canvas(21, 20)
        if round_:
            c.paint(circle(10, 10, 8), ring_colour)
            c.paint(circle(10, 10, 6.8), fill_colour)
            if on:
                c.paint(circle(10, 10, 3.4), INK)
        else:
            box = lambda r: (lambda x, y: abs(x - 10) <= r and abs(y - 10) <= r and
                             math.hypot(max(abs(x - 10) - r + 3, 0), max(abs(y - 10) - r + 3, 0)) <= 3)
            c.paint(box(8), ring_colour)
            c.paint(box(6.8), fill_colour)
            if on:
                c.paint(polyline([(6.2, 10.2), (8.9, 12.9), (13.9, 7.2)], 2.0), INK)
        c.save(name)

    FIELD = (0x10, 0x14, 0x18)
    EDGE = (0x4A, 0x56, 0x66)
    ACCENT_HOT = (0x74, 0xC6, 0xC6)
    for kind, round_ in (("box", False), ("radio", True)):
        mark(kind + "-off", round_, False, EDGE, FIELD)
        mark(kind + "-off-hot", round_, False, ACCENT, FIELD)
        mark(kind + "-off-dim", round_, False, (0x2E, 0x36, 0x42), (0x18, 0x1C, 0x21))
        mark(kind + "-on", round_, True, ACCENT, ACCENT)
        mark(kind + "-on-hot", round_, True, ACCENT_HOT, ACCENT_HOT)
        mark(kind + "-on-dim", round_, True, (0x3D, 0x73, 0x74), (0x3D, 0x73, 0x74))

    # The "no colour" pattern of colour swatches.
    c = Canvas(8, 8)
    c.paint(lambda x, y: True, (0x2B, 0x32, 0x3C))
    c.paint(lambda x, y: (int(x) // 4 + int(y) // 4) % 2 == 0, (0x4A, 0x56, 0x66))
    c.save("checker")

    # Quiet swell lines along the bottom of the splash.
    c = Canvas(520, 90)
    for k, (amp, phase, alpha) in enumerate(((9, 0.0, 0.55), (7, 1.7, 0.35), (5, 3.1, 0.22))):
        base = 40 + k * 16
        c.paint(lambda x, y, amp=amp, phase=phase, base=base:
                abs(y - (base + amp * math.sin(x / 52.0 + phase))) <= 0.9, ACCENT, alpha)
    c.save("splash-swell")

    # Frame buttons: system menu, maximize (two looks), restore, auto-hide pin, close.
    icon("frame-menu", MUTED, polyline([(3, 4.5), (11, 4.5)], 1.5), polyline([(3, 7.5), (11, 7.5)], 1.5),
         polyline([(3, 10.5), (11, 10.5)], 1.5), size=14)
    icon("frame-max", MUTED, polyline([(3, 3), (11, 3), (11, 11), (3, 11), (3, 3)], 1.4),
         polyline([(3, 4), (11, 4)], 1.4), size=14)
    # A window that keeps its size shows its maximize button dimmed.
    icon("frame-max-off", DIM, polyline([(3, 3), (11, 3), (11, 11), (3, 11), (3, 3)], 1.4),
         polyline([(3, 4), (11, 4)], 1.4), size=14)
    icon("frame-restore", MUTED, polyline([(5, 3), (11, 3), (11, 9)], 1.3),
         polyline([(3, 5), (9, 5), (9, 11), (3, 11), (3, 5)], 1.3), size=14)
    icon("frame-pin", MUTED, ring(7, 5.5, 3, 1.4), polyline([(7, 8.5), (7, 12.5)], 1.4), size=14)
    icon("frame-pin-on", ACCENT, ring(7, 5.5, 3, 1.4), polyline([(7, 8.5), (7, 12.5)], 1.4), size=14)
    # A window that cannot hide itself (the story) shows its pin dimmed.
    icon("frame-pin-off", DIM, ring(7, 5.5, 3, 1.4), polyline([(7, 8.5), (7, 12.5)], 1.4), size=14)
    icon("frame-close", MUTED, polyline([(3.5, 3.5), (10.5, 10.5)], 1.5), polyline([(10.5, 3.5), (3.5, 10.5)], 1.5),
         size=14)
    icon("frame-close-hot", TEXT, polyline([(3.5, 3.5), (10.5, 10.5)], 1.5),
         polyline([(10.5, 3.5), (3.5, 10.5)], 1.5), size=14)
    # A window that cannot be closed (the story) shows its close button dimmed.
    icon("frame-close-off", DIM, polyline([(3.5, 3.5), (10.5, 10.5)], 1.5),
         polyline([(10.5, 3.5), (3.5, 10.5)], 1.5), size=14)

    # The grip of a number's drag thumb: three short ridges.
    icon("grip", MUTED, polyline([(2.5, 2.5), (7.5, 2.5)], 1.2), polyline([(2.5, 5), (7.5, 5)], 1.2),
         polyline([(2.5, 7.5), (7.5, 7.5)], 1.2), size=10)

    # Panel toggles: a window with its left or right column.
    for side, x0, x1 in (("left", 2.5, 6.5), ("right", 11.5, 15.5)):
        for look, colour in (("", MUTED), ("-on", ACCENT)):
            frame = polyline([(2, 3), (16, 3), (16, 15), (2, 15), (2, 3)], 1.4)
            column = lambda x, y, a=x0, b=x1: a <= x <= b and 3 <= y <= 15
            icon("panel-" + side + look, colour, frame, column)

    # Record, stop and pause of the script recorder.
    icon("rec", RED, circle(7, 7, 4.2), size=14)
    icon("stop", TEXT, polygon([(3, 3), (11, 3), (11, 11), (3, 11)]), size=14)
    icon("pause", TEXT, polygon([(3.5, 3), (6, 3), (6, 11), (3.5, 11)]), polygon([(8, 3), (10.5, 3), (10.5, 11), (8, 11)]),
         size=14)

    # Speaker, note and picture for the media switches of the options panel.
    icon("media-sound", MUTED, polygon([(2, 7), (5, 7), (9, 3.5), (9, 14.5), (5, 11), (2, 11)]),
         minus(ring(9, 9, 4.5, 1.4), lambda x, y: x < 11), minus(ring(9, 9, 7.2, 1.4), lambda x, y: x < 12.5))
    icon("media-music", MUTED, circle(5.5, 13, 2.6), circle(13, 11.5, 2.6), polyline([(7.8, 13), (7.8, 3.5), (15.3, 2), (15.3, 11.5)], 1.5))
    icon("media-images", MUTED, polyline([(2, 3), (16, 3), (16, 15), (2, 15), (2, 3)], 1.4),
         polygon([(3, 14), (7.5, 8), (10.5, 11.5), (12.5, 9.5), (15, 14)]), circle(12, 6.5, 1.5))

    # Command line mode: a prompt for command mode, a speech bubble for chat mode.
    icon("mode-command", ACCENT, polyline([(4, 5), (8.5, 9), (4, 13)], 1.8), polyline([(10, 13.5), (14.5, 13.5)], 1.8))
    icon("mode-chat", MUTED, minus(union(circle(6.5, 8, 4.5), circle(11.5, 8, 4.5), polygon([(6.5, 3.5), (11.5, 3.5), (11.5, 12.5), (6.5, 12.5)])),
                                   union(circle(6.5, 8, 3.1), circle(11.5, 8, 3.1), polygon([(6.5, 4.9), (11.5, 4.9), (11.5, 11.1), (6.5, 11.1)]))),
         polygon([(5, 11), (8.5, 12.4), (4, 15.5)]))
    # Status icons of the bottom bar, one quiet colour each; red, amber and green mark harm.
    icon("icon-standing", MUTED, person(body=[[(9, 6.5), (9, 11.5)], [(5.5, 8.5), (12.5, 8.5)],
                                              [(6.5, 16), (9, 11.5), (11.5, 16)]]))
    icon("icon-sitting", MUTED, person(head=(7, 3.6), body=[[(7, 6.5), (7, 11)], [(7, 11), (12, 11), (12, 16)],
                                                            [(4.5, 8.5), (10, 8.5)]]))
    icon("icon-kneeling", MUTED, person(head=(8, 3.6), body=[[(8, 6.5), (8, 11)], [(8, 11), (12.5, 11), (12.5, 16)],
                                                             [(8, 11), (5, 16)], [(5, 8.5), (11, 8.5)]]))
    icon("icon-prone", MUTED, union(circle(3.5, 11, 2.3), polyline([(6.5, 12), (16, 12)], 2.0),
                                    polyline([(9, 12), (11, 9.5)], 1.6), polyline([(2, 15.5), (16, 15.5)], 1.0)))
    icon("icon-invisible", MUTED, *[minus(ring(9, 9, 6.5, 1.6),
                                          lambda x, y, a=a: abs(math.atan2(y - 9, x - 9) - a) > 0.33)
                                    for a in [k * math.pi / 4 - math.pi for k in range(8)]])
    icon("icon-joined", ACCENT, ring(6.5, 9, 3.8, 1.6), ring(11.5, 9, 3.8, 1.6))
    eye = lambda r: (lambda x, y: circle(9, 15, r)(x, y) and circle(9, 3, r)(x, y))
    icon("icon-hidden", MUTED, minus(eye(9.2), eye(7.7)), circle(9, 9, 2.3), polyline([(3, 15), (15, 3)], 1.5))
    icon("icon-bleeding", RED, union(circle(9, 11, 4.5), polygon([(9, 2), (4.9, 9.3), (13.1, 9.3)])))
    icon("icon-stunned", AMBER, polygon([(9 + 7 * math.cos(a * math.pi / 5 - math.pi / 2) * (1 if a % 2 == 0 else 0.45),
                                          9.5 + 7 * math.sin(a * math.pi / 5 - math.pi / 2) * (1 if a % 2 == 0 else 0.45))
                                         for a in range(10)]))
    icon("icon-poisoned", GREEN, polyline([(7, 2.5), (11, 2.5)], 1.5), polyline([(7.5, 3), (7.5, 7), (3.5, 14.5), (14.5, 14.5), (10.5, 7), (10.5, 3)], 1.5),
         polygon([(5, 11.5), (13, 11.5), (14, 14), (4, 14)]))
    icon("icon-webbed", MUTED, *[segment(9, 9, 9 + 8 * math.cos(a * math.pi / 3), 9 + 8 * math.sin(a * math.pi / 3), 1.2)
                                 for a in range(6)],
         ring(9, 9, 3, 1.1), ring(9, 9, 6, 1.1))
    icon("icon-dead", DIM, union(circle(9, 7.5, 5.5), polygon([(5.5, 11), (12.5, 11), (12, 15.5), (6, 15.5)])))
    c = Canvas(18, 18)
    c.paint(union(circle(9, 7.5, 5.5), polygon([(5.5, 11), (12.5, 11), (12, 15.5), (6, 15.5)])), MUTED)
    c.paint(union(circle(7, 7.5, 1.5), circle(11, 7.5, 1.5)), INK)
    c.save("icon-dead")
    icon("icon-diseased", GREEN, circle(9, 9, 2.6), circle(4, 5, 1.8), circle(14, 5.5, 1.6), circle(4.5, 13.5, 1.6),
         circle(13.5, 13.5, 1.9))
    icon("icon-missing", VIOLET, ring(9, 9, 6.5, 1.5), polyline([(9, 5), (9, 10)], 1.8), circle(9, 13, 1.1))


if __name__ == "__main__":
    main()
