"""Escape closes two small dialogs as Cancel does, in fresh pelgor processes with a settings
file on disk: the Table tool's Options... (from the analysis tool bar's right-click menu)
with the focus in its Name field, the name typed there not taken; and the lookup editor's
Edit Point (a double click on a point of the lookup's graph in the equation editor) with
the focus in its X field, the point left where it was."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import run_xdotool
from model_steps import sketch_point
from screen_pixels import is_curve, pixels

# The analysis tool bar's tools lie one under the other, 32 pixels apart, the first 26
# pixels below the bar's top; Table is the eighth.
FIRST_TOOL, TOOL_STEP, TABLE = 26, 32, 7


def escape_in(app, dialog, field):
    """Types into FIELD of DIALOG, then Escape there: the dialog goes."""
    field.set_text("7")
    app.key("Escape", window=dialog)
    app.window_gone(dialog, timeout=10)


def table_options(t):
    model = os.path.join(t.work, "inventory.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), model)
    app = t.start_pelgor(model, title="inventory.mdl")
    bar = app.main.wait(("panel",), what="the analysis tool bar",
                        where=lambda n: n.extents()[3] > 3 * n.extents()[2] > 30)
    x, y, width, _ = bar.extents()

    def open_options():
        app.activate(app.main)
        app.popup_menu("Options...", x + width // 2, y + FIRST_TOOL + TABLE * TOOL_STEP)
        return app.window("Tool Options")
    dialog = open_options()
    name = dialog.field("Name")
    if name.text != "Table":
        raise a11y.Failure(f"the options opened for the tool {name.text!r}, not Table")
    escape_in(app, dialog, name)
    dialog = open_options()
    if dialog.field("Name").text != "Table":
        raise a11y.Failure("Escape took the typed name")
    dialog.button("Cancel").click()
    app.window_gone(dialog)
    app.kill()


def edit_point(t):
    model = os.path.join(t.work, "lookups.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "lookup_session.mdl"), model)
    app = t.start_pelgor(model, title="lookups.mdl")
    app.key("T", window=app.main)
    a11y.click_at(*sketch_point(app, 150, 150))  # the lookup effect: (0,0), (5,0.8), (10,1)
    editor = app.window("Equation Editor")
    graph = editor.wait(("panel",), what="the lookup's graph",
                        where=lambda n: n.extents()[2] > 600 and 200 < n.extents()[3] < 300)
    gx, gy, gw, gh = graph.extents()

    def middle_point():
        """The curve's kink at x = 5, halfway between its ends: where its top pixel is."""
        grid = pixels(t.screenshot("lookup"), gx, gy, gw, gh)
        curve = [(x, y) for y, row in enumerate(grid) for x, p in enumerate(row) if is_curve(p)]
        if len(curve) < 100:
            return None
        middle = (min(x for x, _ in curve) + max(x for x, _ in curve)) // 2
        return gx + middle, gy + min(y for x, y in curve if x == middle)
    point = a11y.wait_for(middle_point, "the lookup's curve", timeout=20)

    def open_point():
        run_xdotool("mousemove", str(point[0]), str(point[1]), "click", "--repeat", "2", "--delay", "80", "1")
        return app.window("Edit Point")
    dialog = open_point()
    x_field = dialog.field("X")
    if x_field.text != "5":
        raise a11y.Failure(f"Edit Point opened on x {x_field.text!r}, not the middle point")
    t.screenshot("edit_point")
    escape_in(app, dialog, x_field)
    dialog = open_point()
    if dialog.field("X").text != "5":
        raise a11y.Failure("Escape moved the point")
    dialog.button("Cancel").click()
    app.window_gone(dialog)


def test(t):
    table_options(t)
    edit_point(t)


if __name__ == "__main__":
    a11y.run(test)
