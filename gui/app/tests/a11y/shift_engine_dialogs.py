"""In the toolkit window, in a fresh pelgor with a settings file on disk: Shift with File >
Publish opens the engine's publish dialog (its package kinds are radio buttons) over the
main window, and Cancel writes no package; Shift with Model > Import Data opens the
engine's import layout dialog over a sheet, and its Cancel imports nothing. Without Shift
File > Publish opens the toolkit's own dialog."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import run_xdotool
from classic_screen import cancel_import_layout, exit_cleanly, expect_no_files, write_sheet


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
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="tests.mdl")

    choose_with_shift(app, "File", "Publish...")
    publish = app.window("Publish Model")
    publish.radio_button("Archive")
    package = publish.field("Package file").text
    if package != os.path.join(t.work, "tests.ypmx"):
        raise a11y.Failure(f"the package is named {package!r}, not after the model")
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
    cancel_import_layout(t, app, write_sheet(t), "shift_import_layout")
    expect_no_files(t, ".ypmx", ".ypax")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
