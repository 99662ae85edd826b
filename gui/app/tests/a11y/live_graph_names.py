"""Simulate > Start Live Simulation, in a fresh pelgor with its settings file on disk: the
behaviour graphs of the words "production" and "shipments" are drawn in the words' boxes
and leave their names readable (the curves were stroked through the letters)."""
import os
import shutil

import pelgor_a11y as a11y
from screen_pixels import pixels

# The words' boxes on the sketch (centre, half sizes), placed from the top left corner of
# the main window's frame (title bar included): the sketch's (0, 0) lies at OFFSET.
OFFSET = (37, 121)
WORDS = {"production": (270, 228, 45, 11), "shipments": (540, 228, 45, 11)}
# a band in the middle of each name, well inside its letters
NAME_BAND = (18, 3)
# the strip at the box's left end, beside the name, where no arrow comes
GRAPH_STRIP = 8


def is_ink(p):
    return max(p) < 110


def is_curve(p):
    """A pixel of a curve: coloured, neither the white ground nor the grey or black of text."""
    return max(p) - min(p) > 60


def test(t):
    model = os.path.join(t.work, "inventory.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), model)
    app = t.start_pelgor(model, title="inventory.mdl")
    app.menu("Simulate", "Start Live Simulation")
    a11y.wait_for(lambda: not app.find_window("Live Simulation"), "live mode's start to end", 30)
    x, y, _, _ = app.main.extents()
    app.activate(app.main)
    boxes = {}

    def graphs_drawn():
        shot = t.screenshot("live_graph_names")
        for name, (cx, cy, w, h) in WORDS.items():
            left, top = x + OFFSET[0] + cx - w, y + OFFSET[1] + cy - h
            box = pixels(shot, left, top, 2 * w, 2 * h)
            strip = sum(is_curve(p) for row in box for p in row[1:GRAPH_STRIP])
            boxes[name] = (box, strip)
        return all(strip >= 3 for _, strip in boxes.values())
    a11y.wait_for(graphs_drawn, "the behaviour graphs in the words' boxes", 20)
    for name, (cx, cy, w, h) in WORDS.items():
        box = boxes[name][0]
        bx, by = NAME_BAND
        band = [row[w - bx:w + bx] for row in box[h - by:h + by]]
        crossed = sum(is_curve(p) for row in band for p in row)
        ink = sum(is_ink(p) for row in band for p in row)
        if crossed or not ink:
            raise a11y.Failure(f"{name}'s name is not readable: {crossed} curve pixels and {ink} letter pixels "
                               "in the middle of it")


if __name__ == "__main__":
    a11y.run(test)
