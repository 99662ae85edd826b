"""In the toolkit window, in a fresh pelgor with a settings file on disk: Shift with File >
Publish opens the engine's publish dialog (its package kinds are radio buttons) over the
main window, and Cancel writes no package; Shift with Model > Import Data opens the
engine's import layout dialog over a sheet, and its Cancel imports nothing. Without Shift
File > Publish opens the toolkit's own dialog."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import run_xdotool


def choose_with_shift(app, *path):
    item = app.open_menu(*path)
    run_xdotool("keydown", "shift")
    try:
        item.choose_item()
    finally:
        run_xdotool("keyup", "shift")


def test(t):
    model = os.path.join(t.work, "tests.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "plausor_ranges.mdl"), model)
    sheet = os.path.join(t.work, "sheet.tab")
    with open(sheet, "w", encoding="utf-8") as out:
        out.write("Time\t0\t1\t2\nStock\t5\t6\t7\n")
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="tests.mdl")

    choose_with_shift(app, "File", "Publish...")
    publish = app.window("Publish Model")
    publish.radio_button("Archive")
    t.screenshot("shift_publish")
    publish.button("Cancel").click()
    app.window_gone(publish)

    # without Shift the toolkit's dialog, which has no radio buttons for the kinds
    app.menu("File", "Publish...")
    own = app.window("Publish Model")
    own.button("Cancel")
    if own.find(("radio button",), "Archive"):
        raise a11y.Failure("File > Publish without Shift opened the engine's dialog")
    own.button("Cancel").click()
    app.window_gone(own)

    choose_with_shift(app, "Model", "Import Data...")
    chooser = app.window("Choose the data file to import")
    app.key("ctrl+l")
    app.type(sheet)
    app.key("Return")
    app.window_gone(chooser)
    layout = app.window("Import Layout")
    layout.button("Load Format...")
    t.screenshot("shift_import_layout")
    layout.button("Cancel").click()
    app.window_gone(layout)
    left = sorted(os.listdir(t.work))
    if any(name.endswith((".ypmx", ".ypax", ".ydfx")) for name in left):
        raise a11y.Failure(f"a cancelled dialog left a file behind: {left}")
    app.menu("File", "Exit")
    status = app.wait_exit()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


if __name__ == "__main__":
    a11y.run(test)
