#!/usr/bin/env python3
"""The program's cursor files, drawn here: most are the mouse pointer with a small picture
of the tool at its lower right; a few (hands, text beam, magnifier, four-way move) stand
alone with their hot spot where they act. cursor_members() gives each file's bytes, the
same on every build.

Pixels: '#' black, 'o' white, '.' transparent; 32 x 32, hot spot as listed."""
import struct

SIDE = 32

POINTER = [
    "#...........",
    "##..........",
    "#o#.........",
    "#oo#........",
    "#ooo#.......",
    "#oooo#......",
    "#ooooo#.....",
    "#oooooo#....",
    "#ooooooo#...",
    "#oooooooo#..",
    "#ooooo#####.",
    "#oo#oo#.....",
    "#o#.#oo#....",
    "##..#oo#....",
    ".....#oo#...",
    ".....#oo#...",
    "......##....",
]


def scanline_fill(points, put):
    """Calls put(x, y) for every pixel inside the polygon (even-odd rule, rows rounded)."""
    ys = [y for _, y in points]
    for y in range(int(min(ys)), int(max(ys)) + 1):
        xs = []
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 <= y < y1) or (y1 <= y < y0):
                xs.append(x0 + (y - y0) * (x1 - x0) / (y1 - y0))
        xs.sort()
        for a, b in zip(xs[::2], xs[1::2]):
            for x in range(int(round(a)), int(round(b)) + 1):
                put(x, y)


class Canvas:
    def __init__(self):
        self.p = [["."] * SIDE for _ in range(SIDE)]

    def set(self, x, y, c="#"):
        if 0 <= x < SIDE and 0 <= y < SIDE:
            self.p[y][x] = c

    def line(self, x0, y0, x1, y1, c="#"):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def poly(self, points, fill=None):
        if fill:
            scanline_fill(points, lambda x, y: self.set(x, y, fill))
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            self.line(x0, y0, x1, y1)

    def rect(self, x0, y0, x1, y1, fill="o"):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], fill)

    def circle(self, cx, cy, r, fill="o"):
        for y in range(cy - r, cy + r + 1):
            for x in range(cx - r, cx + r + 1):
                d = (x - cx) ** 2 + (y - cy) ** 2
                if fill and d <= r * r:
                    self.set(x, y, fill)
        for y in range(cy - r - 1, cy + r + 2):
            for x in range(cx - r - 1, cx + r + 2):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if abs(d - r) < 0.6:
                    self.set(x, y)

    def pointer(self):
        for y, row in enumerate(POINTER):
            for x, c in enumerate(row):
                if c != ".":
                    self.set(x, y, c)


def with_pointer(draw):
    def make():
        c = Canvas()
        draw(c)
        c.pointer()
        return c, (0, 0)
    return make


def alone(draw, hot):
    def make():
        c = Canvas()
        draw(c)
        return c, hot
    return make


def hand(c, pointing):
    c.rect(9, 14, 22, 28)
    tops = [12, 8, 9, 11] if not pointing else [16, 4, 15, 16]
    for i, x in enumerate((10, 13, 16, 19)):
        c.rect(x, tops[i], x + 3, 15)
    c.poly([(4, 16), (8, 14), (10, 19), (8, 21)], "o")


def cross(c):
    for d in range(-1, 2):
        c.line(16, 16 + d, 29, 29 + d)
        c.line(29, 16 + d, 16, 29 + d)


def wand(c, star):
    c.line(14, 30, 26, 18)
    c.line(15, 30, 27, 18)
    for dx, dy in ((0, -3), (0, 3), (-3, 0), (3, 0), (-2, -2), (2, 2)) if star else ((0, -3), (0, 3), (-3, 0), (3, 0)):
        c.line(27, 17, 27 + dx, 17 + dy)


def ibeam(c):
    c.line(12, 6, 20, 6)
    c.line(12, 26, 20, 26)
    c.line(16, 6, 16, 26)
    c.line(15, 7, 15, 25, "o")
    c.line(17, 7, 17, 25, "o")


def move(c):
    c.line(16, 3, 16, 29)
    c.line(3, 16, 29, 16)
    for (ax, ay), (bx, by), (tx, ty) in (((12, 7), (20, 7), (16, 3)), ((12, 25), (20, 25), (16, 29)),
                                         ((7, 12), (7, 20), (3, 16)), ((25, 12), (25, 20), (29, 16))):
        c.poly([(ax, ay), (bx, by), (tx, ty)], "#")


def magnifier(c):
    c.circle(12, 12, 8)
    for d in range(3):
        c.line(18 + d, 19, 28 + d, 29)


CURSORS = {
    "arrow.cur": with_pointer(lambda c: None),
    "delete.cur": with_pointer(cross),
    "arrow_polyline.cur": with_pointer(lambda c: (c.line(14, 29, 20, 20), c.line(20, 20, 29, 20), c.poly([(29, 17), (29, 23), (31, 20)], "#"))),
    "arrow_perpline.cur": with_pointer(lambda c: (c.line(14, 29, 14, 20), c.line(14, 20, 29, 20), c.poly([(28, 17), (28, 23), (31, 20)], "#"))),
    "rate.cur": with_pointer(lambda c: (c.rect(13, 21, 31, 25), c.poly([(18, 16), (26, 16), (18, 30), (26, 30)], None))),
    "valve.cur": with_pointer(lambda c: c.poly([(16, 16), (28, 16), (16, 30), (28, 30)], None)),
    "outlined_box_cursor.cur": with_pointer(lambda c: c.rect(14, 19, 30, 29)),
    "outlined_circle_cursor.cur": with_pointer(lambda c: c.circle(23, 23, 7)),
    "var_clear.cur": with_pointer(lambda c: (c.line(15, 28, 30, 28), c.line(15, 24, 26, 24))),
    "wand1.cur": with_pointer(lambda c: wand(c, False)),
    "wand2.cur": with_pointer(lambda c: wand(c, True)),
    "boxvar_clear_shadow.cur": with_pointer(lambda c: (c.rect(17, 21, 31, 30, "#"), c.rect(14, 18, 28, 27))),
    "merge.cur": with_pointer(lambda c: (c.line(14, 17, 22, 23), c.line(14, 29, 22, 23), c.line(22, 23, 30, 23))),
    "split.cur": with_pointer(lambda c: (c.line(30, 17, 22, 23), c.line(30, 29, 22, 23), c.line(22, 23, 14, 23))),
    "comment.cur": with_pointer(lambda c: c.poly([(14, 17), (30, 17), (30, 26), (21, 26), (17, 30), (18, 26), (14, 26)], "o")),
    "hexagon_cursor.cur": with_pointer(lambda c: c.poly([(18, 17), (26, 17), (30, 23), (26, 29), (18, 29), (14, 23)], "o")),
    "triangle_solidedge.cur": with_pointer(lambda c: c.poly([(22, 16), (30, 29), (14, 29)], "o")),
    "triangledown_solidedge.cur": with_pointer(lambda c: c.poly([(14, 17), (30, 17), (22, 30)], "o")),
    "diamond_solidedge.cur": with_pointer(lambda c: c.poly([(22, 15), (30, 23), (22, 31), (14, 23)], "o")),
    "clear_box_cursor.cur": with_pointer(lambda c: c.rect(14, 19, 30, 29, None)),
    "slider.cur": with_pointer(lambda c: (c.line(13, 24, 31, 24), c.rect(20, 18, 24, 30))),
    "io_object.cur": with_pointer(lambda c: (c.line(13, 24, 31, 24), c.rect(24, 19, 28, 29, "#"))),
    "emblem_library.cur": with_pointer(lambda c: (c.rect(14, 17, 18, 30), c.rect(19, 17, 23, 30), c.poly([(24, 18), (28, 17), (31, 29), (27, 30)], "o"))),
    "cloudsink.cur": with_pointer(lambda c: (c.circle(18, 25, 4), c.circle(24, 22, 5), c.circle(28, 26, 3))),
    "formula_2.cur": with_pointer(lambda c: (c.line(24, 16, 20, 17), c.line(20, 17, 18, 30), c.line(17, 30, 14, 30), c.line(16, 22, 24, 22), c.line(24, 25, 30, 31), c.line(30, 25, 24, 31))),
    "flash 8 hand.cur": alone(lambda c: hand(c, False), (16, 10)),
    "flash 8 hand point.cur": alone(lambda c: hand(c, True), (14, 4)),
    "arrow_move.cur": alone(move, (16, 16)),
    "magnifying_glass_alt.cur": alone(magnifier, (12, 12)),
    "IBEAM.CUR": alone(ibeam, (16, 16)),
}


def cur_bytes(canvas, hot):
    rows = canvas.p
    def plane(pred):
        out = b""
        for y in range(SIDE - 1, -1, -1):
            bits = 0
            for x in range(SIDE):
                if pred(rows[y][x]):
                    bits |= 1 << (SIDE - 1 - x)
            out += struct.pack(">I", bits)
        return out
    image = struct.pack("<IiiHHIIiiII", 40, SIDE, 2 * SIDE, 1, 1, 0, 0, 0, 0, 2, 0)
    image += struct.pack("<II", 0x000000, 0xFFFFFF)
    image += plane(lambda c: c == "o")       # colour: white where set
    image += plane(lambda c: c == ".")       # mask: transparent where set
    head = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", SIDE, SIDE, 2, 0, hot[0], hot[1], len(image), 6 + 16)
    return head + entry + image


def cursor_members():
    members = {}
    for name, make in sorted(CURSORS.items()):
        canvas, hot = make()
        members[name] = cur_bytes(canvas, hot)
    return members


if __name__ == "__main__":
    # prints the pictures, for a look at them
    for name, make in sorted(CURSORS.items()):
        canvas, hot = make()
        print(name, hot)
        print("\n".join("".join(r) for r in canvas.p))
