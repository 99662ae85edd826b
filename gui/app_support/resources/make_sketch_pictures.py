#!/usr/bin/env python3
"""The bitmap pictures of the sketch, drawn here as 48 x 48 pixel, 24-bit BMP files:
"SKTnn.BMP" for the picture members the sketch's picture table reads and "WIP1.BMP" and
"WIP2.BMP", the two frames of work in progress. picture_members() gives each file's
bytes, the same on every build.

Pictures 10 to 19 are what the sketch shows from bitmaps; the others stand behind vector
pictures of the same numbers and get a plain framed picture."""
import math
import os
import struct
import sys

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_cursors import scanline_fill  # noqa: E402

SIDE = 48
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GREY = (128, 128, 128)
RED = (200, 30, 30)
ORANGE = (240, 140, 20)
YELLOW = (250, 210, 40)
GREEN = (40, 150, 60)
BLUE = (40, 90, 200)
SKY = (150, 200, 240)
BROWN = (130, 80, 40)


class Canvas:
    def __init__(self):
        self.p = [[WHITE] * SIDE for _ in range(SIDE)]

    def set(self, x, y, colour):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < SIDE and 0 <= y < SIDE:
            self.p[y][x] = colour

    def line(self, x0, y0, x1, y1, colour=BLACK, width=1):
        steps = max(1, int(max(abs(x1 - x0), abs(y1 - y0)) * 2))
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            for dx in range(width):
                for dy in range(width):
                    self.set(x + dx - width // 2, y + dy - width // 2, colour)

    def poly(self, points, fill, outline=BLACK):
        scanline_fill(points, lambda x, y: self.set(x, y, fill))
        if outline:
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                self.line(x0, y0, x1, y1, outline)

    def rect(self, x0, y0, x1, y1, fill, outline=BLACK):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill, outline)

    def circle(self, cx, cy, r, fill, outline=BLACK):
        for y in range(int(cy - r - 1), int(cy + r + 2)):
            for x in range(int(cx - r - 1), int(cx + r + 2)):
                d = math.hypot(x - cx, y - cy)
                if fill and d <= r:
                    self.set(x, y, fill)
                if outline and abs(d - r) < 0.6:
                    self.set(x, y, outline)

    def arc(self, cx, cy, r, start, end, colour=BLACK, width=2):
        steps = 40
        points = [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
                   cy + r * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            self.line(x0, y0, x1, y1, colour, width)

    def figure(self, x, y, lean=0):
        """A person standing at (x, y) (the feet), leaning forward by lean pixels."""
        self.circle(x + lean, y - 22, 3, YELLOW)
        self.line(x + lean * 0.8, y - 19, x, y - 9, BLACK, 2)
        self.line(x, y - 9, x - 3, y, BLACK, 2)
        self.line(x, y - 9, x + 3, y, BLACK, 2)
        self.line(x + lean * 0.6, y - 16, x + lean + 5, y - 14, BLACK, 2)


def face(c, smile):
    c.circle(24, 24, 18, YELLOW)
    c.circle(17, 19, 2, BLACK)
    c.circle(31, 19, 2, BLACK)
    if smile:
        c.arc(24, 24, 10, 20, 160)
    else:
        c.arc(24, 38, 10, 200, 340)


def push_up_hill(c):
    c.poly([(2, 44), (46, 14), (46, 44)], GREEN)
    c.circle(30, 17, 6, GREY)
    c.figure(20, 36, 4)


def push_along(c):
    c.line(2, 42, 46, 42, GREEN, 2)
    c.rect(24, 24, 42, 40, BROWN)
    c.figure(15, 41, 5)
    c.line(30, 14, 42, 14, BLUE, 2)
    c.poly([(42, 10), (47, 14), (42, 18)], BLUE)


def cannon(c):
    c.poly([(6, 30), (36, 14), (40, 22), (10, 38)], GREY)
    c.circle(16, 38, 6, BROWN)
    c.circle(44, 10, 3, BLACK)
    c.line(2, 44, 46, 44, GREEN, 2)


def explosion(c):
    points = []
    for i in range(16):
        r = 21 if i % 2 == 0 else 9
        a = math.radians(i * 360 / 16)
        points.append((24 + r * math.cos(a), 24 + r * math.sin(a)))
    c.poly(points, ORANGE, RED)
    c.circle(24, 24, 5, YELLOW, None)


def kick_off(c):
    c.line(2, 42, 46, 42, GREEN, 2)
    c.figure(12, 41, 3)
    c.line(12, 32, 20, 36, BLACK, 2)
    c.circle(30, 28, 5, WHITE)
    c.line(36, 24, 44, 18, GREY)
    c.line(36, 28, 45, 26, GREY)


def builder(c):
    for row in range(4):
        for col in range(3):
            x = 6 + col * 12 + (6 if row % 2 else 0)
            c.rect(x, 40 - row * 7, x + 11, 46 - row * 7, RED)
    c.poly([(30, 4), (44, 10), (40, 12)], GREY)
    c.line(36, 10, 30, 20, BROWN, 2)


def top_of_cliff(c):
    c.poly([(2, 20), (26, 20), (26, 46), (2, 46)], BROWN)
    c.rect(26, 40, 46, 46, BLUE, None)
    c.figure(20, 20, 2)


def cloud(c):
    c.rect(0, 0, 47, 47, SKY, None)
    for cx, cy, r in ((15, 28, 8), (24, 22, 10), (33, 28, 8), (24, 31, 7)):
        c.circle(cx, cy, r, WHITE, None)
    c.arc(24, 22, 10, 190, 350, GREY, 1)


def signpost(c):
    c.rect(22, 8, 26, 46, BROWN)
    c.poly([(10, 10), (38, 10), (44, 15), (38, 20), (10, 20)], YELLOW)
    c.poly([(38, 24), (10, 24), (4, 29), (10, 34), (38, 34)], YELLOW)


def plain(c):
    c.rect(2, 2, 45, 45, SKY)
    c.poly([(3, 44), (18, 24), (28, 34), (34, 28), (44, 44)], GREEN, None)
    c.circle(34, 12, 5, YELLOW, None)


def hourglass(c, top_full):
    c.rect(10, 4, 38, 7, BROWN)
    c.rect(10, 41, 38, 44, BROWN)
    c.poly([(13, 8), (35, 8), (25, 24), (35, 40), (13, 40), (23, 24)], WHITE)
    if top_full:
        c.poly([(15, 10), (33, 10), (24, 23)], YELLOW, None)
        c.poly([(22, 39), (26, 39), (24, 37)], YELLOW, None)
    else:
        c.poly([(21, 18), (27, 18), (24, 23)], YELLOW, None)
        c.poly([(16, 39), (32, 39), (24, 30)], YELLOW, None)


SHOWN = {
    10: lambda c: face(c, False),
    11: push_up_hill,
    12: push_along,
    13: cannon,
    14: explosion,
    15: kick_off,
    16: builder,
    17: top_of_cliff,
    18: cloud,
    19: signpost,
}


def bmp_bytes(canvas):
    row_bytes = (SIDE * 3 + 3) // 4 * 4
    pixels = b""
    for y in range(SIDE - 1, -1, -1):  # rows from the bottom up
        row = b"".join(struct.pack("BBB", b, g, r) for r, g, b in canvas.p[y])
        pixels += row + b"\0" * (row_bytes - len(row))
    header = struct.pack("<IiiHHIIiiII", 40, SIDE, SIDE, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    head = struct.pack("<2sIHHI", b"BM", 14 + len(header) + len(pixels), 0, 0, 14 + len(header))
    return head + header + pixels


def picture_members():
    members = {}
    for number in list(range(1, 32)) + [48, 49, 50]:
        canvas = Canvas()
        SHOWN.get(number, plain)(canvas)
        members["SKT%02d.BMP" % number] = bmp_bytes(canvas)
    for frame, top_full in ((1, True), (2, False)):
        canvas = Canvas()
        hourglass(canvas, top_full)
        members["WIP%d.BMP" % frame] = bmp_bytes(canvas)
    return members


if __name__ == "__main__":
    # writes the pictures into the folder given, for a look at them
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    for name, data in picture_members().items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
