"""An input/output object's pane opened and closed without an edit changes nothing, in a
fresh pelgor with a settings file on disk: a right click with the move tool opens the pane
of the object that names a tool the program lacks ("Inventory,No such tool"); its Close
button closes it, and opened again, Escape does. Neither leaves an undo point or marks the
model changed, and File > Save writes the object's text as it was read."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at
from model_steps import sketch_point
from window_steps import exit_cleanly

# the fixture's output object naming no tool of the program
NO_SUCH_TOOL = (1100, 480)
EMPTY_PLACE = (900, 150)


def open_pane(app, point):
    click_at(*sketch_point(app, *point), button=3)
    return app.window("Input/output object")


def test(t):
    model = os.path.join(t.work, "inventory.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_embedded_graph.mdl"), model)
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="inventory.mdl")
    click_at(*sketch_point(app, *EMPTY_PLACE))
    app.key("2", window=app.main)  # the move tool

    pane = open_pane(app, NO_SUCH_TOOL)
    t.screenshot("no_such_tool_pane")
    pane.button("Close").click()
    app.window_gone(pane)
    pane = open_pane(app, NO_SUCH_TOOL)
    app.key("Escape", window=pane)
    app.window_gone(pane)

    if app.main.name.endswith("*"):
        raise a11y.Failure(f"closing the panes marked the model changed: {app.main.name!r}")
    app.expect_menu_states([(("Edit", "Undo"), False)])
    before = os.stat(model).st_mtime_ns
    app.menu("File", "Save")
    a11y.wait_for(lambda: os.stat(model).st_mtime_ns != before, "the save", 20)
    with open(model, encoding="utf-8") as source:
        saved = source.read()
    if "\nInventory,No such tool\n" not in saved:
        raise a11y.Failure("the save did not write the object's text Inventory,No such tool")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
