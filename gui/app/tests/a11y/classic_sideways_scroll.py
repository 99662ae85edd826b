"""In classic mode, in a fresh pelgor with a settings file on disk: while the sketch's origin
follows the scrolls (the start-up choice for the page breaks in Tools > Preferences), the
wheel turned sideways edits the view, so that File > Exit asks whether to save it, and
Ctrl+S, File > Save As... and Yes at the exit's question store the view as it is seen: its
objects moved by the scroll, the origin where the window was scrolled to. The wheel turned
up and down changes nothing, and with the page breaks "Hidden" chosen in Tools >
Preferences neither does a sideways scroll."""
import os
import re
import shutil

import pelgor_a11y as a11y
from a11y_nodes import move_pointer, run_xdotool
from classic_screen import CLASSIC, exit_cleanly, in_front, region, save_in_chooser, save_with_keys, sketch_pane

# the words of the fixture's first view whose places a save must move alike
WORDS = ("Water in Tank", "Water in Basin", "transfer fraction")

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


def word_places(path):
    """The x and y of each of WORDS on the first view of the model file at PATH."""
    with open(path, encoding="utf-8") as model:
        text = model.read()
    first_view = text.split("\\\\\\---///")[1]
    places = {}
    for word in WORDS:
        found = re.search(rf"^10,\d+,{word},(-?\d+),(-?\d+),", first_view, re.MULTILINE)
        places[word] = (int(found.group(1)), int(found.group(2)))
    return places


def expect_moved_left(before, after, what):
    """Fails unless every word of AFTER lies left of its place in BEFORE by one same step."""
    steps = {(before[w][0] - after[w][0], before[w][1] - after[w][1]) for w in WORDS}
    (dx, dy), = steps if len(steps) == 1 else [(0, 0)]
    if len(steps) != 1 or dx <= 0 or dy != 0:
        raise a11y.Failure(f"{what}: the words did not move left alike: {before} -> {after}")


def saves_store_the_scroll(t, model):
    """Ctrl+S, Save As and Yes at the exit, each after one notch to the right."""
    app = start(t, model)
    places = word_places(model)
    turn_wheel(t, app, WHEEL_RIGHT, "right_then_save")
    save_with_keys(app, model)
    expect_moved_left(places, word_places(model), "Ctrl+S")
    places = word_places(model)

    turn_wheel(t, app, WHEEL_RIGHT, "right_then_save_as")
    moved = os.path.join(t.work, "moved.mdl")
    app.menu("File", "Save As...")
    app.activate(app.window("Save model as"))
    app.key("ctrl+a")
    save_in_chooser(app, "Save model as", moved)
    in_front(app, "moved.mdl")
    expect_moved_left(places, word_places(moved), "Save As")
    places = word_places(moved)

    turn_wheel(t, app, WHEEL_RIGHT, "right_then_exit")
    before = os.path.getmtime(moved)
    app.menu("File", "Exit")
    asked = a11y.wait_for(lambda: app.find_window("Question"), "the question whether to save the view", 15)
    asked.button("Yes").click()
    status = app.wait_exit(20)
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")
    if os.path.getmtime(moved) == before:
        raise a11y.Failure("Yes at the exit did not save moved.mdl")
    expect_moved_left(places, word_places(moved), "Yes at the exit")
    return moved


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
    labels = asked.said
    if "Save the changes" not in labels:
        raise a11y.Failure(f"the exit asks something else: {labels!r}")
    t.screenshot("save_question")
    asked.button("No").click()
    status = app.wait_exit(20)
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")

    moved = saves_store_the_scroll(t, model)
    # opened again, the view is where it was saved: nothing is left to store
    app = t.start_pelgor(moved, title="moved.mdl")
    in_front(app, "moved.mdl")
    t.screenshot("moved_opened")
    exit_cleanly(app)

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
