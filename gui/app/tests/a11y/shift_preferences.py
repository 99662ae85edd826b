"""In the toolkit windows, Shift held while Tools > Preferences is chosen opens the engine's
classic options dialog over the main window instead of the preferences, with the title bar
its template asks for; without Shift the toolkit's own preferences dialog opens as before."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import run_xdotool
from window_frames import expect_title_bar


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    app = t.start_pelgor(model, title="model.mdl")

    item = app.open_menu("Tools", "Preferences...")
    run_xdotool("keydown", "shift")
    try:
        item.choose_item()
    finally:
        run_xdotool("keyup", "shift")
    options = app.window("Options")
    options.button("OK")
    if app.find_window("Preferences"):
        raise a11y.Failure("the toolkit's preferences opened beside the classic options")
    expect_title_bar(t, options, "shift_preferences")
    options.button("Cancel").click()
    app.window_gone(options)

    app.menu("Tools", "Preferences...")
    preferences = app.window("Preferences")
    if app.find_window("Options"):
        raise a11y.Failure("the classic options opened without Shift")
    t.screenshot("toolkit_preferences")
    preferences.button("OK").click()
    app.window_gone(preferences)
    app.exit_cleanly()


if __name__ == "__main__":
    a11y.run(test)
