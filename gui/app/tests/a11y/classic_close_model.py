"""File > Close Model in the classic windows of a fresh pelgor, with a graph and a table of
the model's run open in front of it: one choice closes the model window (the Window menu
lists it no more), whichever output window is in front, and the title names no model
then. A fresh pelgor -N opens an empty model in a window of its own; saved under a name
with File > Save As..., the title and the Window menu name that file, and once it is
closed neither names a model."""
import os

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import (CLASSIC, STOCK, exit_cleanly, in_front, palette_of, save_as_typed, sketch_pane,
                            start_after_a_run, tool_point, window_menu_labels)

PROGRAM_TITLE = "Pelgor"


def windows_listed(app):
    """The Window menu's items that name a window (after its separator)."""
    labels = window_menu_labels(app)
    return labels[labels.index("") + 1:] if "" in labels else []


def closed_with_outputs_in_front(t):
    app, _, _ = start_after_a_run(t)
    x0, y0, _, _ = sketch_pane(app).extents()
    click_at(x0 + STOCK[0], y0 + STOCK[1])
    palette = palette_of(app)
    points = [tool_point(app, palette, name) for name in ("Graph", "Table")]
    for point in points:
        before = len(window_menu_labels(app))
        click_at(*point)
        a11y.wait_for(lambda: len(window_menu_labels(app)) > before, "the tool's window in the Window menu", 15)
    t.screenshot("outputs_in_front")
    app.menu("File", "Close Model")
    a11y.wait_for(lambda: not any("model.mdl" in label for label in window_menu_labels(app)),
                  "one Close Model to close the model window", 15)
    a11y.wait_for(lambda: "model.mdl" not in app.main.name, "the title to name the closed model no more", 15)
    t.screenshot("model_closed")
    exit_cleanly(app)


def empty_model_saved_and_closed(t):
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor("-N")
    in_front(app, "Unnamed")
    a11y.wait_for(lambda: sketch_pane(app) is not None, "-N to open a model window", 15)
    if [label.split(" - ")[0] for label in windows_listed(app)] != ["Untitled"]:
        raise a11y.Failure(f"the Window menu lists {window_menu_labels(app)} after -N")
    t.screenshot("empty_model")

    saved = os.path.join(t.work, "named.mdl")
    save_as_typed(app, saved)
    a11y.wait_for(lambda: [label.split(" - ")[0] for label in windows_listed(app)] == ["named.mdl"],
                  "the Window menu to name named.mdl", 10)
    t.screenshot("saved_as")

    app.menu("File", "Close Model")
    a11y.wait_for(lambda: app.main.name == PROGRAM_TITLE, "the title to name no model once it is closed", 15)
    if windows_listed(app):
        raise a11y.Failure(f"the Window menu lists {windows_listed(app)} with no model open")
    t.screenshot("closed")
    exit_cleanly(app)


def test(t):
    closed_with_outputs_in_front(t)
    empty_model_saved_and_closed(t)


if __name__ == "__main__":
    a11y.run(test)
