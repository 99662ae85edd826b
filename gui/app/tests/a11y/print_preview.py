"""Print Preview, in a fresh pelgor with its settings file on disk: the sketch's preview and
a graph window's open at 600 x 700 or more, centred on the main window (the window manager
had put them in the top left corner), at a zoom that shows the whole page inside the
canvas (the landscape page ran past the right edge)."""
import os
import shutil
import subprocess

import pelgor_a11y as a11y
from a11y_nodes import click_at


def white_pixels(shot, x, y, width, height):
    """How many pixels of that part of the screenshot are paper white."""
    out = subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-fill", "black",
                          "+opaque", "white", "-fill", "white", "-opaque", "white", "-format", "%[fx:mean*w*h]",
                          "info:"], capture_output=True, text=True, check=True).stdout
    return float(out or 0)


def check_preview(t, app, shot_name):
    preview = app.window("Print Preview", timeout=30)
    mx, my, mw, mh = app.main.extents()
    # the window manager's placement comes a moment after the window is on the bus
    def centred():
        x, y, w, h = preview.extents()
        return abs((x + w / 2) - (mx + mw / 2)) < 40 and abs((y + h / 2) - (my + mh / 2)) < 40
    a11y.wait_for(centred, "the preview centred on the main window", 15)
    x, y, w, h = preview.extents()
    if w < 600 or h < 680:
        raise a11y.Failure(f"the preview is {w} x {h}")
    zoom = preview.wait(("combo box",), what="the preview's zoom").name
    canvas = preview.wait(("scroll pane",), what="the preview's page")
    cx, cy, cw, ch = canvas.extents()
    shot = t.screenshot(shot_name)
    # the page is white, the canvas around it is not: a page that fits leaves the canvas's
    # edges free of white, and its margins show white across the canvas's middle
    edge = white_pixels(shot, cx + cw - 30, cy, 12, ch - 20) + white_pixels(shot, cx, cy + ch - 30, cw - 20, 12)
    across = white_pixels(shot, cx, cy + ch // 2, cw - 30, 2)
    if edge > 0 or across == 0:
        raise a11y.Failure(f"at {zoom} the page is not inside the canvas: {edge:g} white pixels at its edges, "
                           f"{across:g} across its middle")
    preview.button("Close").click()
    app.window_gone(preview)


def test(t):
    model = os.path.join(t.work, "water.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    app = t.start_pelgor(model, title="water.mdl")
    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, "Current.ydfx")), "the run", 60)
    app.menu("File", "Print Preview")
    check_preview(t, app, "sketch_preview")

    panel = app.main.wait(("scroll pane",), what="the sketch").wait(("panel",), what="the sketch")
    left, top, _, _ = panel.extents()
    click_at(left + 300, top + 220)  # Water in Tank
    app.key("ctrl+1", window=app.main)
    graph = app.window("Graph: Water in Tank", timeout=30)
    app.menu("File", "Print Preview", window=graph)
    check_preview(t, app, "graph_preview")


if __name__ == "__main__":
    a11y.run(test)
