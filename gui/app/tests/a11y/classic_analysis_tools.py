"""The classic analysis palette, worked with the real mouse: right of the sketch it shows the
analysis tools enabled; after two runs and a click on a stock, its Table tool opens a table
window, listed in the Window menu; Causes Tree and Document run from it too without an
error. The palette is drawn, not on the bus: a tool is found by the tooltip the
palette gives the button under the mouse."""
import os
import shutil
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer
from classic_screen import CLASSIC, exit_cleanly, sketch_pane
from classic_toolbar import Toolbar

STOCK = (300, 220)  # where the fixture places Water in Tank (zoom 100, not scrolled)


def palette_of(app):
    """The analysis palette: the panel standing right of the sketch, at its top."""
    x0, y0, sketch_width, _ = sketch_pane(app).extents()
    for node in app.main.find_all(("panel",)):
        x, y, width, _ = node.extents()
        if abs(x - (x0 + sketch_width)) <= 2 and abs(y - y0) <= 2 and width > 20:
            return node
    raise a11y.Failure("no analysis palette right of the sketch")


def tool_point(app, palette, name):
    """The middle of the palette's button of the tool NAME: the pointer goes down the
    palette until the tooltip names that tool."""
    x, y, width, height = palette.extents()
    for dy in range(4, height, 4):
        move_pointer(x + width // 2, y + dy)
        time.sleep(0.05)
        if palette.description == name:
            # the button's middle: on down to where the tooltip changes
            top = dy
            while dy < height and palette.description == name:
                dy += 2
                move_pointer(x + width // 2, y + dy)
                time.sleep(0.05)
            return x + width // 2, y + (top + dy) // 2
    raise a11y.Failure(f"no tool {name} on the analysis palette")


def window_menu_labels(app):
    """The labels of the Window menu's items."""
    item = app.open_menu("Window", "Bring Forward")
    labels = [child.name for child in item.parent.children()]
    app.close_menus()
    return labels


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="model.mdl")
    bar = Toolbar(t, app)
    for run in ("first", "second"):
        bar.field.set_text(run)
        bar.click("simulate")
        a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, run + ".ydfx")), f"the run to write {run}.ydfx", 60)

    # a click on the stock makes it the variable the tools work on
    x0, y0, _, _ = sketch_pane(app).extents()
    click_at(x0 + STOCK[0], y0 + STOCK[1])
    palette = palette_of(app)
    points = {name: tool_point(app, palette, name) for name in ("Graph", "Causes Tree", "Document", "Table",
                                                               "Runs Compare")}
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
    for name in ("Causes Tree", "Document"):
        # the model window in front again, its palette not covered by an output window
        app.menu("Window", model_window[0])
        click_at(*points[name])
        time.sleep(1)
        if app.find_window("Error"):
            raise a11y.Failure(f"{name} ended in an error")
    t.screenshot("classic_other_tools")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
