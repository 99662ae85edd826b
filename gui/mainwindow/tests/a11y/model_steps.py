"""Steps the new-model and session tests share: a constant drawn and typed on the sketch, a
model saved under a name typed over the save dialog's start name, runs started from the
menus and read back, and no refusal shown."""
import os

import pelgor_a11y as a11y
from a11y_nodes import move_pointer


def sketch_centre(app):
    """The screen point in the middle of the main window's sketch."""
    x, y, width, height = app.main.find(["scroll pane"]).extents()
    return x + width // 2, y + height // 2


def draw_constant(app, name, value):
    """The auxiliary tool (key 3, the sketch tool bar is drawn) and a click in the middle of
    the sketch, the name and Enter; then the equation tool (key T), a click on the word, the
    equation typed into the equation editor and Escape, which saves it into the model."""
    x, y = sketch_centre(app)
    app.key("3", window=app.main)
    a11y.click_at(x, y)
    app.type(name)
    app.key("Return")
    a11y.wait_for(lambda: app.main.name.endswith("*"), "the new variable to mark the model changed", timeout=10)
    # the tool key may reach the sketch before the name editor has let the focus go: then
    # the click opens nothing, and the key and the click are given again
    editor = None
    for attempt in range(3):
        app.key("Escape", "T", window=app.main)
        a11y.click_at(x, y)
        try:
            editor = app.window("Equation Editor", timeout=3)
            break
        except a11y.Failure:
            if attempt == 2:
                raise
    app.activate(editor)
    app.key("ctrl+a")
    app.type(value)
    app.key("Escape")
    app.window_gone(editor)
    move_pointer(x, y + 300)  # no hover text over the word in the screenshots


def save_new_model(app, folder, name):
    """File > Save on a model without a file: NAME typed into the save dialog over the start
    name it offers (the dialog selects that name up to its extension), in FOLDER, and Save.
    The window is then titled NAME, the file is there and no NAME plus another extension."""
    app.menu("File", "Save")
    chooser = app.window(contains="Save")
    field = chooser.field("Name")
    a11y.wait_for(lambda: field.focused, "the save dialog's name field to have the focus", timeout=10)
    app.type(name)
    # the folder goes in front of what was typed, so the typing stays as it was
    app.key("Home")
    app.type(folder + "/")
    chooser.button("Save").click()
    app.window_gone(chooser)
    a11y.wait_for(lambda: name in app.main.name, f"the window to be titled {name}", timeout=10)
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        raise a11y.Failure(f"{name} was not written: {sorted(os.listdir(folder))}")
    for other in os.listdir(folder):
        if other.startswith(name + "."):
            raise a11y.Failure(f"saved as {other} too")
    if name + "." in app.main.name:
        raise a11y.Failure(f"the window is titled {app.main.name!r}")
    return path


def no_refusal(app, what):
    """Fails, with the text, when a message box shows: a refused or failed run."""
    for window in app.windows():
        if window.role == "alert" or window.name == "Error":
            texts = [label.name for label in window.find_all(["label"])]
            raise a11y.Failure(f"{what} showed {window.name!r}: {' / '.join(texts)}")


def run_table(t, run_file, table):
    """The run file's saved values as a table file, and its rows of numbers (TIME first)."""
    t.run_cli("table", run_file, table)
    with open(table, encoding="utf-8") as source:
        lines = [line.rstrip("\n").rstrip("\t").split("\t") for line in source if line.strip()]
    return lines[0], [[float(v) for v in row] for row in lines[1:]]


def simulate(app, run_file):
    """Simulate (Ctrl+R, the main window's key) and the wait for its run file."""
    if os.path.exists(run_file):
        os.remove(run_file)
    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(run_file) and not app.find_window("Simulating")
                  or app.find_window("Error"), "the run to write its file", timeout=60)
    no_refusal(app, "Simulate")
