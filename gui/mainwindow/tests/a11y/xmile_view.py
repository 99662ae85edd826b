"""An XMILE model as another tool saves it (testdata/xmile/sir.xmile: three stocks with
their flows, auxes and connectors, places given and sizes left out), opened in a fresh
pelgor with a settings file on disk. Its view is drawn from the converted model beside it:
no word's text meets another's, a stock's box or a valve, no line (a pipe) runs across a
word's text, and no two stocks meet. Then,
after a run, with the move tool: a click on the middle of each word's text makes that word
the workbench variable (the Graph tool's window is titled with it); and in a model of
three words, also where the hidden bending handle of an arrow lies under the text. The
screenshot "sir_view" shows the view."""
import os
import shutil

from PIL import Image

import pelgor_a11y as a11y
from a11y_nodes import click_at
from window_steps import exit_cleanly


def sketch_lines(path):
    """The word (kind 10) and valve (kind 11) lines of the first view of a converted model:
    (kind, name, x, y, half width, half height, shape)."""
    found, inside = [], False
    with open(path, encoding="utf-8") as source:
        for line in source:
            if line.startswith("*View"):
                inside = True
            elif line.startswith("///"):
                inside = False
            elif inside and line[:3] in ("10,", "11,"):
                f = line.rstrip("\n").split(",")
                found.append((int(f[0]), f[2], int(f[3]), int(f[4]), int(f[5]), int(f[6]), int(f[7])))
    return found


def meets(a, b):
    """Whether two rectangles (left, top, right, bottom; right and bottom inside) share a pixel."""
    return a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]


def text_box(image, box):
    """Where dark text is drawn inside BOX of the screenshot: the dark pixels that are not
    part of a long straight run (a box's outline, a pipe's side), as (left, top, right,
    bottom), None when there are none; and whether such a run crosses that text."""
    left, top, right, bottom = box
    pixels = image.load()

    def dark(x, y):
        r, g, b = pixels[x, y][:3]
        return max(r, g, b) < 120 and b - r < 60  # black or grey, not an arrow's blue

    marks = {(x, y) for y in range(top, bottom + 1) for x in range(left, right + 1) if dark(x, y)}

    def long_run(x, y, dx, dy):
        n, i = 0, 1
        while (x + i * dx, y + i * dy) in marks:
            n, i = n + 1, i + 1
        i = 1
        while (x - i * dx, y - i * dy) in marks:
            n, i = n + 1, i + 1
        return n >= 24
    lines = {(x, y) for (x, y) in marks if long_run(x, y, 1, 0) or long_run(x, y, 0, 1)}
    text = marks - lines
    if not text:
        return None, False
    xs, ys = [p[0] for p in text], [p[1] for p in text]
    found = min(xs), min(ys), max(xs), max(ys)
    return found, any(meets((x, y, x, y), found) for (x, y) in lines)


def test(t):
    source = os.path.join(t.work, "sir.xmile")
    shutil.copy(os.path.join(t.testdata, "xmile", "sir.xmile"), source)
    app = t.start_pelgor(source, settings={"DarkMode": "0"}, title="sir")
    converted = os.path.join(t.work, "sir_converted.mdl")
    a11y.wait_for(lambda: os.path.exists(converted), "the converted model beside the XMILE file", timeout=10)
    objects = sketch_lines(converted)
    if len([o for o in objects if o[0] == 10]) != 8:
        raise a11y.Failure(f"the converted view holds {objects}, not eight words")

    panel = app.main.find(("scroll pane",)).find(("panel",))
    px, py, _, _ = panel.extents()
    app.key("2", window=app.main)  # the move tool, whose handles take clicks
    shot = t.screenshot("sir_view")
    image = Image.open(shot).convert("RGB")

    def screen(left, top, right, bottom):
        return px + left, py + top, px + right, py + bottom

    words, obstacles, faults = [], [], []
    for kind, name, x, y, w, h, shape in objects:
        if kind == 11:
            obstacles.append((f"the valve at {x},{y}", screen(x - 8, y - 8, x + 7, y + 7)))
            continue
        box = screen(x - w, y - h, x + w - 1, y + h - 1)
        if shape == 3:
            obstacles.append((f"the box of {name}", box))
        # inside its outline: the text a user reads
        found, crossed = text_box(image, (box[0] + 3, box[1] + 3, box[2] - 3, box[3] - 3))
        if not found:
            raise a11y.Failure(f"no text of {name} is drawn in its box {box}")
        words.append((name, found, box))
        if crossed:
            faults.append(f"a line drawn across the text of {name} {found}")
    for i, (name, text, box) in enumerate(words):
        for other, other_text, _ in words[i + 1:]:
            if meets(text, other_text):
                faults.append(f"the texts of {name} {text} and {other} {other_text}")
        for what, area in obstacles:
            if what != f"the box of {name}" and meets(text, area):
                faults.append(f"the text of {name} {text} and {what} {area}")
    stocks = [area for what, area in obstacles if what.startswith("the box")]
    for i, a in enumerate(stocks):
        for b in stocks[i + 1:]:
            if meets(a, b):
                faults.append(f"two stocks' boxes {a} and {b}")
    if faults:
        raise a11y.Failure("the view draws over itself: " + "; ".join(faults))

    # a run to graph from, then each word's text clicked with the move tool
    run_file = os.path.join(t.work, "Current.ydfx")
    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(run_file) and not app.find_window("Simulating"), "the run", timeout=60)
    for name, (left, top, right, bottom), _ in words:
        app.activate(app.main)
        click_at((left + right) // 2, (top + bottom) // 2)
        app.key("ctrl+1", window=app.main)
        graph = app.window(f"Graph: {name}")
        app.key("alt+F4", window=graph)
        app.window_gone(graph)
    exit_cleanly(app)
    under_a_handle(t)


# Three words in a row, a, c and b, and an arrow from a to b with its bending handle (hidden
# while the arrow is not selected) on c's text.
UNDER = """{UTF-8}
a = 1 ~~|
b = a ~~|
c = 3 ~~|
INITIAL TIME = 0 ~ Month ~|
FINAL TIME = 10 ~ Month ~|
TIME STEP = 1 ~ Month ~|
SAVEPER = TIME STEP ~ Month ~|
\\\\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*View 1
$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0
10,1,a,100,100,20,10,8,3,0,0,-1,0,0,0
10,2,b,300,100,20,10,8,3,0,0,-1,0,0,0
10,3,c,200,100,20,10,8,3,0,0,-1,0,0,0
1,4,1,2,0,0,0,0,0,64,0,-1--1--1,,1|(193,100)|
///---\\\\\\
"""


def under_a_handle(t):
    """A click on the middle of c's text, where the arrow's hidden handle lies, makes c the
    workbench variable, not the arrow's a."""
    folder = os.path.join(t.work, "under")
    os.makedirs(folder)
    model = os.path.join(folder, "under.mdl")
    with open(model, "w", encoding="utf-8") as out:
        out.write(UNDER)
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="under.mdl")
    panel = app.main.find(("scroll pane",)).find(("panel",))
    px, py, _, _ = panel.extents()
    app.key("ctrl+r", window=app.main)
    run_file = os.path.join(folder, "Current.ydfx")
    a11y.wait_for(lambda: os.path.exists(run_file) and not app.find_window("Simulating"), "the run", timeout=60)
    app.activate(app.main)
    click_at(px + 600, py + 400)  # the focus for the tool's key
    app.key("2", window=app.main)
    click_at(px + 200, py + 100)
    app.key("ctrl+1", window=app.main)
    graph = app.window("Graph: c")
    app.key("alt+F4", window=graph)
    app.window_gone(graph)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
