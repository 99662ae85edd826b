"""Models the classic windows cannot open leave the program running: File > Open Model...
in the real chooser on a truncated copy of a model, answered No at "Keep it anyway?" and
OK at "Could not open the model", twice; and the model already open chosen from File's
list of recent models. The model in front stays in front, and File > Exit then ends the
program with status 0."""
import os
import shutil

import pelgor_a11y as a11y
from classic_screen import CLASSIC, in_front


def box_saying(app, kind, text):
    """The message box of KIND ("Question", "Warning") whose labels hold TEXT."""
    def lookup():
        box = app.find_window(kind)
        if box is None:
            return None
        return box if text in box.said else None
    return a11y.wait_for(lookup, f"a {kind} box saying {text!r}", 20)


def open_in_chooser(app, path):
    """File > Open Model... and PATH typed into the chooser; the menu command is dropped
    while the job of the command before still runs, so it is chosen again until the
    chooser comes."""
    for _ in range(5):
        app.menu("File", "Open Model...")
        try:
            chooser = app.window("Open Model", timeout=4)
            break
        except a11y.Failure:
            continue
    else:
        chooser = app.window("Open Model")
    # the name field has the focus: a typed path goes there
    app.activate(chooser)
    app.type(path)
    app.key("Return")
    app.window_gone(chooser)


def exit_program(app):
    """File > Exit until pelgor ends (the command waits for no job, it is dropped while one
    runs); fails unless its status is 0."""
    for _ in range(5):
        if not app.running:
            break
        app.menu("File", "Exit")
        try:
            app.wait_exit(timeout=4)
            break
        except a11y.Failure:
            continue
    status = app.wait_exit()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


def test(t):
    model = os.path.join(t.work, "inv.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    with open(model, encoding="utf-8") as source:
        text = source.read()
    # the copy ends in the middle of an equation
    truncated = os.path.join(t.work, "truncated.mdl")
    with open(truncated, "w", encoding="utf-8") as out:
        out.write(text[:text.index("Water in Tank * ") + len("Water in Tank * ")])
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="inv.mdl")
    in_front(app, "inv.mdl")

    for attempt in (1, 2):
        open_in_chooser(app, truncated)
        keep = box_saying(app, "Question", "Keep it anyway?")
        if attempt == 1:
            t.screenshot("keep_it_anyway")
        keep.button("No").click()
        app.window_gone(keep)
        failed = box_saying(app, "Warning", "Could not open the model")
        failed.button("OK").click()
        app.window_gone(failed)
        in_front(app, "inv.mdl")

    # the open model from the recent list: its window stays, nothing else opens
    app.menu("File", model)
    in_front(app, "inv.mdl")
    t.screenshot("after_recent")
    frames = [w.name for w in app.windows() if w.role == "frame"]
    if len(frames) != 1:
        raise a11y.Failure(f"pelgor shows the frames {frames!r}")
    exit_program(app)


if __name__ == "__main__":
    a11y.run(test)
