"""What changes nothing leaves the model unchanged, in a fresh pelgor on the calibration model
with a settings file on disk: k's equation retyped as it was in the equation editor (opened
with the equation tool, closed with Escape), a run from Simulate > Simulate... with its
Simulate button, and an optimization from its Optimize button. After each the window's
title has no changed mark and Edit > Undo has nothing to undo; File > Exit ends the program
without asking whether to save."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at
from a11y_wait import run_and_wait

K_WORD = (150, 300)  # k's word on the sketch


def unchanged(app, what):
    """Edit > Undo is disabled (read from the open menu, which the program brings up to date
    first), and the title has no changed mark."""
    undo = app.open_menu("Edit", "Undo")
    enabled = undo.enabled
    app.close_menus()
    if enabled or app.main.name.endswith("*"):
        raise a11y.Failure(f"{what} marked the model changed: {app.main.name!r}, Undo enabled: {enabled}")


def retype_k(app, sketch_origin):
    """The equation tool (T) and a click on k open its editor; its text is typed again as it
    was and Escape closes the editor, which saves it."""
    for attempt in range(3):
        app.key("Escape", "T", window=app.main)
        click_at(sketch_origin[0] + K_WORD[0], sketch_origin[1] + K_WORD[1])
        try:
            editor = app.window("Equation Editor", timeout=3)
            break
        except a11y.Failure:
            if attempt == 2:
                raise
    app.activate(editor)
    # the equation text is drawn: typed into where it stands, below the page's tools
    left, top, width, height = editor.extents()
    click_at(left + width // 2, top + height * 3 // 4)
    app.key("ctrl+a")
    app.type("1")
    app.key("Escape")
    app.window_gone(editor)


def test(t):
    models = os.path.join(t.testdata, "models")
    for name in ("gui_calibration.mdl", "gui_calibration.ypd", "gui_calibration.yoc"):
        shutil.copy(os.path.join(models, name), os.path.join(t.work, name))
    model = os.path.join(t.work, "gui_calibration.mdl")
    run_file = os.path.join(t.work, "Current.ydfx")
    app = t.start_pelgor(model, title="gui_calibration.mdl")
    sx, sy, _, _ = app.main.find(["scroll pane"]).extents()

    retype_k(app, (sx, sy + 3))
    unchanged(app, "k's equation typed again as it was")
    with open(model, encoding="utf-8") as source:
        if "k = 1\n" not in source.read():
            raise a11y.Failure("the model file changed")

    app.menu("Simulate", "Simulate...")
    run_and_wait(app, app.window("Simulate"), "Simulate", run_file, "Simulating")
    unchanged(app, "a run from the set-up")

    app.menu("Simulate", "Simulate...")
    run_and_wait(app, app.window("Simulate"), "Optimize", run_file, "Optimization")
    unchanged(app, "an optimization from the set-up")

    app.menu("File", "Exit")
    ended = a11y.wait_for(lambda: not app.running or app.find_window("Question"), "pelgor to end", timeout=20)
    if ended is not True:
        raise a11y.Failure("Exit asked whether to save a model that did not change")
    status = app.wait_exit()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


if __name__ == "__main__":
    a11y.run(test)
