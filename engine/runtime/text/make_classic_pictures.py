#!/usr/bin/env python3
"""Draws two pictures of the classic windows and writes them, as rows of colour characters,
into classic_pictures.yrs beside this script (the build compiles that file; run this script
again after changing a drawing here):

- bitmap 23, the model window toolbar's classic button pictures: 34 cells of 16 x 15
  pixels, cell n at x = 16 n, n being the picture index of the toolbar's item table;
- bitmap 6, the start-up splash picture, 700 x 400: the program's name above a small
  stock-and-flow drawing, with room left for the version line at (150, 150), the
  translator's line from (100, 140) to (490, 170) and the toolkit line from (420, 20) to
  (500, 80), which the program writes over it.

Both are drawn for this project from lines, boxes, discs and polygons; the output is the
same on every run."""
import math
import os
import sys

sys.dont_write_bytecode = True

# colour characters and their values, shared by both pictures
PALETTE = {
    "g": "C0C0C0",  # the classic button face: the toolbar draws it as transparent
    "k": "000000",
    "w": "FFFFFF",
    "d": "808080",
    "b": "2050B0",
    "l": "90B8E8",
    "r": "C02020",
    "y": "E8C030",
    "o": "E07818",
    "n": "208040",
    "m": "60B070",
    "p": "F4F6FA",  # splash ground
    "s": "1F3A68",  # splash ink
    "t": "D6DEEA",  # splash frame and faint lines
    "c": "FFFFFF",
}


class Canvas:
    def __init__(self, width, height, ground):
        self.width, self.height = width, height
        self.p = [[ground] * width for _ in range(height)]

    def set(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < self.width and 0 <= y < self.height:
            self.p[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        """Fills the box with corners (x0, y0) and (x1, y1), both included."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def line(self, x0, y0, x1, y1, c, width=1):
        steps = max(1, int(max(abs(x1 - x0), abs(y1 - y0)) * 2))
        r = (width - 1) / 2
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            if width == 1:
                self.set(x, y, c)
            else:
                self.disc(x, y, r, c)

    def disc(self, cx, cy, r, c):
        for y in range(int(math.floor(cy - r)), int(math.ceil(cy + r)) + 1):
            for x in range(int(math.floor(cx - r)), int(math.ceil(cx + r)) + 1):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 0.25:
                    self.set(x, y, c)

    def ring(self, cx, cy, r, c, width=1):
        for y in range(int(cy - r - width), int(cy + r + width) + 1):
            for x in range(int(cx - r - width), int(cx + r + width) + 1):
                d = math.hypot(x - cx, y - cy)
                if r - width / 2 <= d <= r + width / 2:
                    self.set(x, y, c)

    def poly(self, points, c):
        """Fills the polygon (pixel centres inside it)."""
        ys = [p[1] for p in points]
        for y in range(int(math.floor(min(ys))), int(math.ceil(max(ys))) + 1):
            xs = []
            for i, (ax, ay) in enumerate(points):
                bx, by = points[(i + 1) % len(points)]
                if (ay <= y < by) or (by <= y < ay):
                    xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for a, b in zip(xs[::2], xs[1::2]):
                for x in range(int(math.ceil(a)), int(math.floor(b)) + 1):
                    self.set(x, y, c)

    def rows(self):
        return ["".join(row) for row in self.p]


# ---- the toolbar's classic pictures --------------------------------------------------

CELL_W, CELL_H, CELLS = 16, 15, 34


def cell(canvas, n):
    """A drawing surface for cell n: coordinates inside the cell."""
    class Cell:
        def __getattr__(self, name):
            method = getattr(canvas, name)

            def shifted(*args, **kw):
                args = list(args)
                if name in ("rect", "frame", "line"):
                    args[0] += 16 * n
                    args[2] += 16 * n
                elif name in ("disc", "ring", "set"):
                    args[0] += 16 * n
                elif name == "poly":
                    args[0] = [(x + 16 * n, y) for x, y in args[0]]
                return method(*args, **kw)
            return shifted
    return Cell()


def page(c, x0, y0, x1, y1):
    c.rect(x0, y0, x1, y1, "w")
    c.frame(x0, y0, x1, y1, "k")


def play(c, x, y, h, colour, hollow=False):
    points = [(x, y), (x + h * 0.8, y + h / 2), (x, y + h)]
    if hollow:
        c.line(x, y, x + h * 0.8, y + h / 2, colour)
        c.line(x + h * 0.8, y + h / 2, x, y + h, colour)
        c.line(x, y, x, y + h, colour)
    else:
        c.poly(points, colour)


def slider(c, knob):
    c.line(2, 7, 13, 7, "d")
    c.line(2, 8, 13, 8, "w")
    c.rect(knob - 1, 4, knob + 1, 11, "b")
    c.frame(knob - 1, 4, knob + 1, 11, "k")


def draw_toolbar(canvas):
    draws = {}

    def new(c):  # a blank page with a folded corner
        page(c, 3, 1, 12, 13)
        c.poly([(9, 1), (12, 4), (12, 1)], "g")
        c.line(9, 1, 9, 4, "k")
        c.line(9, 4, 12, 4, "k")
        c.line(9, 1, 12, 4, "k")
    draws[1] = new

    def open_(c):  # an open folder
        c.rect(1, 3, 6, 4, "y")
        c.frame(1, 3, 6, 4, "k")
        c.rect(1, 5, 12, 12, "y")
        c.frame(1, 5, 12, 12, "k")
        c.poly([(3, 8), (15, 8), (12, 12.5), (1, 12.5)], "o")
        c.line(3, 8, 15, 8, "k")
        c.line(15, 8, 12, 12, "k")
    draws[2] = open_

    def save(c):  # a diskette
        c.rect(2, 1, 13, 13, "b")
        c.frame(2, 1, 13, 13, "k")
        c.rect(4, 1, 11, 5, "w")
        c.rect(9, 2, 10, 4, "b")
        c.rect(4, 8, 11, 13, "l")
    draws[3] = save

    def cut(c):  # scissors
        c.line(4, 1, 10, 9, "k")
        c.line(11, 1, 5, 9, "k")
        c.ring(4, 11, 2, "r")
        c.ring(11, 11, 2, "r")
    draws[4] = cut

    def copy(c):  # two pages
        page(c, 1, 1, 8, 10)
        page(c, 6, 4, 14, 13)
        for y in (6, 8, 10):
            c.line(8, y, 12, y, "d")
    draws[5] = copy

    def paste(c):  # a clipboard with a page
        c.rect(2, 2, 11, 13, "o")
        c.frame(2, 2, 11, 13, "k")
        c.rect(5, 1, 8, 3, "d")
        page(c, 7, 6, 14, 14)
        for y in (8, 10, 12):
            c.line(9, y, 12, y, "d")
    draws[6] = paste

    def print_(c):  # a printer with a sheet
        page(c, 4, 1, 11, 6)
        c.rect(1, 6, 14, 11, "d")
        c.frame(1, 6, 14, 11, "k")
        page(c, 4, 10, 11, 14)
        c.set(12, 8, "n")
    draws[7] = print_

    def control_panel(c):  # a panel of three sliders
        c.rect(1, 1, 14, 13, "w")
        c.frame(1, 1, 14, 13, "k")
        for x, knob in ((4, 9), (8, 4), (12, 7)):
            c.line(x, 3, x, 11, "d")
            c.rect(x - 1, knob - 1, x + 1, knob + 1, "b")
    draws[8] = control_panel

    def run_manager(c):  # a list of runs
        for y in (2, 6, 10):
            c.rect(1, y, 3, y + 2, "n")
            c.rect(5, y, 14, y + 2, "w")
            c.frame(5, y, 14, y + 2, "k")
    draws[9] = run_manager

    def output(c):  # a window with a graph
        c.rect(1, 1, 14, 13, "w")
        c.frame(1, 1, 14, 13, "k")
        c.rect(1, 1, 14, 3, "b")
        c.line(3, 11, 6, 7, "r")
        c.line(6, 7, 9, 9, "r")
        c.line(9, 9, 12, 5, "r")
    draws[10] = output

    draws[12] = lambda c: play(c, 4, 2, 11, "n", hollow=True)  # set up
    draws[13] = lambda c: play(c, 4, 2, 11, "n")               # simulate

    def leave(c):  # stop
        c.rect(3, 3, 12, 12, "r")
        c.frame(3, 3, 12, 12, "k")
    draws[15] = leave

    def browse(c):  # three dots down the narrow button's two columns
        for y in (3, 7, 11):
            c.rect(0, y, 1, y + 1, "k")
    draws[17] = browse

    def tests(c):  # a ticked box
        c.rect(1, 2, 12, 13, "w")
        c.frame(1, 2, 12, 13, "k")
        c.line(3, 8, 6, 11, "n", 2)
        c.line(6, 11, 13, 2, "n", 2)
    draws[22] = tests

    def live(c):  # two triangles
        play(c, 1, 2, 11, "o")
        play(c, 7, 2, 11, "o")
    draws[25] = live

    def reset_slider(c):  # a slider with its knob sent back
        slider(c, 4)
        c.line(11, 2, 7, 2, "r")
        c.line(7, 2, 9, 0, "r")
        c.line(7, 2, 9, 4, "r")
    draws[28] = reset_slider

    def slider_down(c):  # a slider with an arrow down
        slider(c, 10)
        c.line(4, 1, 4, 13, "r")
        c.poly([(1, 10), (7, 10), (4, 14)], "r")
    draws[29] = slider_down

    def run_as(c):  # run under a name
        play(c, 2, 1, 9, "n")
        c.rect(6, 11, 14, 14, "w")
        c.frame(6, 11, 14, 14, "k")
        c.line(8, 12, 12, 12, "d")
    draws[30] = run_as

    draws[31] = lambda c: slider(c, 8)  # the live sliders

    def game(c):  # a die
        c.rect(2, 1, 13, 12, "w")
        c.frame(2, 1, 13, 12, "k")
        for x, y in ((5, 4), (10, 4), (7, 7), (5, 10), (10, 10)):
            c.rect(x, y - 1, x + 1, y, "k")
    draws[32] = game

    def pause(c):
        c.rect(4, 3, 6, 12, "b")
        c.rect(9, 3, 11, 12, "b")
    draws[33] = pause

    for n, draw in draws.items():
        draw(cell(canvas, n))
    # the marks under each cell that show where cells begin, for whoever edits the rows
    return canvas


# ---- the splash picture ---------------------------------------------------------------

# Stroke letters on a grid 6 wide and 8 high (y down; the base line at 6, descenders to 8).
LETTERS = {
    "P": [[(0, 0), (0, 6)], [(0, 0), (3.5, 0), (5, 1.5), (5, 2.5), (3.5, 4), (0, 4)]],
    "e": [[(0.3, 4), (5, 4), (5, 3.2), (3.8, 2), (1.2, 2), (0, 3.2), (0, 4.8), (1.2, 6), (4.2, 6), (5, 5.4)]],
    "l": [[(1.5, 0), (1.5, 5), (2.5, 6), (3.2, 6)]],
    "g": [[(5, 2), (5, 7), (3.8, 8), (1, 8)],
          [(5, 3.2), (3.8, 2), (1.2, 2), (0, 3.2), (0, 4.8), (1.2, 6), (3.8, 6), (5, 4.8)]],
    "o": [[(1.2, 2), (3.8, 2), (5, 3.2), (5, 4.8), (3.8, 6), (1.2, 6), (0, 4.8), (0, 3.2), (1.2, 2)]],
    "r": [[(0, 2), (0, 6)], [(0, 3.6), (1.6, 2), (4, 2)]],
}
ADVANCE = {"P": 7.2, "e": 7, "l": 4.2, "g": 7, "o": 7, "r": 5.5}


def draw_word(c, word, x, y, unit, width, colour):
    for letter in word:
        for stroke in LETTERS[letter]:
            for (ax, ay), (bx, by) in zip(stroke, stroke[1:]):
                c.line(x + ax * unit, y + ay * unit, x + bx * unit, y + by * unit, colour, width)
        x += ADVANCE[letter] * unit


def cloud(c, cx, cy):
    for dx, dy, r in ((-9, 2, 8), (0, -4, 10), (10, 1, 8), (3, 5, 8)):
        c.disc(cx + dx, cy + dy, r + 1.5, "s")
    for dx, dy, r in ((-9, 2, 8), (0, -4, 10), (10, 1, 8), (3, 5, 8)):
        c.disc(cx + dx, cy + dy, r, "c")


def valve(c, cx, cy):
    c.poly([(cx - 9, cy - 9), (cx + 9, cy + 9), (cx + 9, cy - 9), (cx - 9, cy + 9)], "s")
    c.line(cx, cy - 22, cx, cy, "s", 2)
    c.disc(cx, cy - 26, 6, "o")


def pipe(c, x0, x1, y):
    c.rect(x0, y - 5, x1, y + 5, "s")
    c.rect(x0, y - 3, x1, y + 3, "c")


def stock(c, x0, y0, x1, y1, fill):
    c.rect(x0, y0, x1, y1, "s")
    c.rect(x0 + 3, y0 + 3, x1 - 3, y1 - 3, "c")
    # the level inside it
    c.rect(x0 + 3, y0 + (y1 - y0) * 2 // 5, x1 - 3, y1 - 3, fill)


def draw_splash():
    c = Canvas(700, 400, "p")
    c.frame(0, 0, 699, 399, "t")
    c.frame(1, 1, 698, 398, "t")
    # a band along the top and the name on it
    c.rect(2, 2, 697, 8, "s")
    draw_word(c, "Pelgor", 60, 36, 9.5, 11, "s")
    c.rect(60, 124, 400, 126, "o")
    # a behaviour line rising across the right
    points = [(470 + i * 4, 190 - 90 / (1 + math.exp(-(i - 26) / 6))) for i in range(53)]
    c.line(470, 196, 680, 196, "t", 2)
    c.line(470, 196, 470, 86, "t", 2)
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        c.line(ax, ay, bx, by, "o", 3)
    # two stocks joined by a flow, fed from a cloud and draining to another
    y = 300
    cloud(c, 70, y)
    pipe(c, 88, 180, y)
    valve(c, 134, y)
    stock(c, 180, 255, 300, 345, "l")
    pipe(c, 300, 420, y)
    valve(c, 360, y)
    stock(c, 420, 255, 540, 345, "m")
    pipe(c, 540, 610, y)
    valve(c, 575, y)
    cloud(c, 630, y)
    # the arrows of the flow's direction in the pipes
    for x in (160, 398, 596):
        c.poly([(x, y - 7), (x + 10, y), (x, y + 7)], "s")
    # a causal link from the second stock back to the first valve
    last = None
    for i in range(41):
        t = i / 40
        x = 480 - 346 * t
        yy = 250 - 70 * math.sin(math.pi * t) - 30 * t
        if last:
            c.line(last[0], last[1], x, yy, "b", 2)
        last = (x, yy)
    c.poly([(134, 222), (127, 236), (142, 234)], "b")
    return c


def bitmap_text(number, comment, canvas, used):
    lines = [f"# {line}" if line else "#" for line in comment]
    lines.append(f"bitmap {number}")
    for ch in sorted(used):
        lines.append(f"    colour {ch} {PALETTE[ch]}")
    lines.extend("    " + row for row in canvas.rows())
    lines.append("end")
    return "\n".join(lines) + "\n"


def main():
    toolbar = draw_toolbar(Canvas(CELL_W * CELLS, CELL_H, "g"))
    splash = draw_splash()
    used = lambda canvas: {ch for row in canvas.rows() for ch in row}
    text = ("# Generated by make_classic_pictures.py beside this file: change the drawings there and\n"
            "# run it again, never edit these rows.\n\n")
    text += bitmap_text(23, ["The model window toolbar's classic pictures, cell n at x = 16 n."], toolbar,
                        used(toolbar))
    text += "\n" + bitmap_text(6, ["The start-up splash picture."], splash, used(splash))
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "classic_pictures.yrs")
    with open(out, "w", encoding="ascii") as f:
        f.write(text)


if __name__ == "__main__":
    main()
