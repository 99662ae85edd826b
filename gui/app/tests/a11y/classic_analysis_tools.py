"""The classic analysis palette, worked with the real mouse: right of the sketch it shows the
analysis tools enabled; after two runs and a click on a stock, its Table tool opens a table
window, listed in the Window menu; Causes Tree, Document and Runs Compare (of the two
runs) run from it too without an error, each into a window of its own, the text windows of
Document and Runs Compare beside the model's drawing, not over it; Sensitivity to all,
whose analysis and results the classic windows do not show, says where they are instead
of doing nothing. The palette is
drawn, not on the bus: a tool is found by the tooltip the palette gives the button under
the mouse."""
import os
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import (STOCK, exit_cleanly, palette_of, sketch_pane, start_with_two_runs, tool_point,
                            window_menu_labels)
from classic_window_stacking import container_of, wrappers

DRAWING = (60, 59, 780, 420)  # left, top, right and bottom of the fixture's objects on the sketch
TEXT_WINDOWS = ("Document", "Runs Compare")


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah



def test(t):
    app = start_with_two_runs(t)

    # a click on the stock makes it the variable the tools work on
    x0, y0, _, _ = sketch_pane(app).extents()
    click_at(x0 + STOCK[0], y0 + STOCK[1])
    palette = palette_of(app)
    points = {name: tool_point(app, palette, name) for name in ("Graph", "Causes Tree", "Document", "Table",
                                                               "Runs Compare", "Sensitivity to all")}
    table_point = points["Table"]
    t.screenshot("classic_analysis_palette")
    model_window = [label for label in window_menu_labels(app) if "model.mdl" in label]
    if not model_window:
        raise a11y.Failure(f"the Window menu does not list the model window: {window_menu_labels(app)!r}")

    click_at(*table_point)
    try:
        a11y.wait_for(lambda: any(label.endswith("Table") for label in window_menu_labels(app)),
                      "the Table tool's window in the Window menu", 15)
    except a11y.Failure:
        raise a11y.Failure(f"the Window menu holds {window_menu_labels(app)!r}")
    t.screenshot("classic_table_window")
    # a second press runs the tool again into the same window
    click_at(*table_point)
    time.sleep(1)
    tables = [label for label in window_menu_labels(app) if label.endswith("Table")]
    if len(tables) != 1:
        raise a11y.Failure(f"a second run of Table gave the windows {tables!r}")

    # the other tools run from the palette as well; their windows join the Window menu
    pane = sketch_pane(app)
    container = container_of(pane)
    sx, sy, _, _ = pane.extents()
    drawing = (sx + DRAWING[0], sy + DRAWING[1], DRAWING[2] - DRAWING[0], DRAWING[3] - DRAWING[1])
    for name in ("Causes Tree", "Document", "Runs Compare"):
        # the model window in front again, its palette not covered by an output window
        app.menu("Window", model_window[0])
        before = len(window_menu_labels(app))
        frames = {node.extents() for node in wrappers(container, pane).values()}
        click_at(*points[name])
        time.sleep(1)
        if app.find_window("Error"):
            raise a11y.Failure(f"{name} ended in an error")
        a11y.wait_for(lambda: len(window_menu_labels(app)) > before, f"the window of {name} in the Window menu", 15)
        if name in TEXT_WINDOWS:
            new = [node.extents() for node in wrappers(container, pane).values() if node.extents() not in frames]
            if not new or any(overlap(frame, drawing) for frame in new):
                t.screenshot(f"classic_{name.replace(' ', '_').lower()}_over_the_drawing")
                raise a11y.Failure(f"the {name} window opened at {new}, over the drawing at {drawing}")
    t.screenshot("classic_other_tools")

    # no sensitivity run is loaded, and the classic windows have no results window for one
    app.menu("Window", model_window[0])
    before = window_menu_labels(app)
    click_at(*points["Sensitivity to all"])
    told = a11y.wait_for(lambda: app.find_window("Information"), "a word from Sensitivity to all", 15)
    text = told.said
    if "toolkit windows" not in text or "Sensitivity to all..." not in text:
        raise a11y.Failure(f"Sensitivity to all says {text!r}")
    t.screenshot("classic_sensitivity_to_all")
    told.button("OK").click()
    app.window_gone(told)
    if window_menu_labels(app) != before:
        raise a11y.Failure(f"Sensitivity to all opened a window: {window_menu_labels(app)!r}")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
