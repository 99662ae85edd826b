"""In classic mode, in a fresh pelgor with a settings file on disk: while the sketch's origin
follows the scrolls (the start-up choice for the page breaks in Tools > Preferences), the
wheel turned sideways edits the view, so that File > Exit asks whether to save it. The
wheel turned up and down changes nothing, and with the page breaks "Hidden" chosen in
Tools > Preferences neither does a sideways scroll."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import move_pointer, run_xdotool
from classic_screen import CLASSIC, exit_cleanly, in_front, region, sketch_pane

WHEEL_UP, WHEEL_DOWN, WHEEL_LEFT, WHEEL_RIGHT = "4", "5", "6", "7"


def start(t, model):
    app = t.start_pelgor(model, title="model.mdl")
    in_front(app, "model.mdl")
    return app


def turn_wheel(t, app, button, shot):
    """One notch of the wheel BUTTON over the sketch; waits for the sketch to scroll."""
    x, y, width, height = sketch_pane(app).extents()
    digest = lambda name: region(t.screenshot(name), x, y, width, height, "-format", "%#")
    before = digest(f"{shot}_before")
    move_pointer(x + width // 2, y + height // 2)
    run_xdotool("click", button)
    a11y.wait_for(lambda: digest(shot) != before, f"the sketch to scroll on button {button}", 10)


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    t.write_settings(dict(CLASSIC))

    # down and back up: the view is as it was
    app = start(t, model)
    turn_wheel(t, app, WHEEL_DOWN, "down")
    turn_wheel(t, app, WHEEL_UP, "up")
    exit_cleanly(app)

    # one notch to the right: the origin moved, and the exit asks whether to keep that
    app = start(t, model)
    turn_wheel(t, app, WHEEL_RIGHT, "right")
    app.menu("File", "Exit")
    asked = a11y.wait_for(lambda: app.find_window("Question"), "the question whether to save the view", 15)
    labels = " ".join(label.name for label in asked.find_all(("label",)))
    if "Save the changes" not in labels:
        raise a11y.Failure(f"the exit asks something else: {labels!r}")
    t.screenshot("save_question")
    asked.button("No").click()
    status = app.wait_exit(20)
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")

    # the page breaks hidden and the origin left where it is: sideways changes nothing
    app = start(t, model)
    app.menu("Tools", "Preferences...")
    options = app.window("Options")
    options.radio_button("Hidden").click()
    options.button("OK").click()
    app.window_gone(options)
    if not t.read_settings().get("GraphicsOptions", "").endswith(",0,"):
        raise a11y.Failure(f"the settings hold GraphicsOptions={t.read_settings().get('GraphicsOptions')}")
    turn_wheel(t, app, WHEEL_RIGHT, "hidden_right")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
