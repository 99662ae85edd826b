"""Shift with a right click on a comment of the sketch, in a fresh pelgor with a settings
file on disk, opens the classic comment dialog over the main window, with the title bar
its template asks for; a new text typed there and OK change the comment (the saved model
holds it), and one Ctrl+Z gives the old text back. The same on an arrow opens the classic
arrow dialog, and its change is one Ctrl+Z too."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at, run_xdotool
from window_frames import expect_title_bar

OLD_TEXT = "The basin only fills: nothing drains it"
NEW_TEXT = "Typed in the classic dialog"
# the note of the fixture's first view, at sketch position 680, 390
NOTE = (680, 390)
# the middle of the arrow from "transfer fraction" to "transfer", where its handle is
ARROW = (475, 316)


def sketch_point(app, x, y):
    panel = app.main.wait(("scroll pane",), what="the sketch's scroll pane").wait(("panel",), what="the sketch")
    left, top, _, _ = panel.extents()
    return left + x, top + y


def shift_right_click(app, point):
    x, y = sketch_point(app, *point)
    run_xdotool("keydown", "shift")
    try:
        click_at(x, y, button=3)
    finally:
        run_xdotool("keyup", "shift")


def saved_text(t, app, model):
    before = os.path.getmtime(model)
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: os.path.getmtime(model) != before, "the model saved", timeout=20)
    with open(model, encoding="utf-8", errors="replace") as f:
        return f.read()


def test(t):
    model = os.path.join(t.work, "two_stocks.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    os.utime(model, (1, 1))
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="two_stocks.mdl")
    # the lock tool, which pelgor starts with, leaves objects alone: the move tool (key 2)
    app.key("2", window=app.main)
    shift_right_click(app, NOTE)
    dialog = app.window("Comment Options")
    text = dialog.wait(("text",), what="the comment's text field")
    if OLD_TEXT not in text.text:
        raise a11y.Failure(f"the dialog shows {text.text!r}, not the comment's text")
    expect_title_bar(t, dialog, "comment_dialog")
    text.set_text(NEW_TEXT)
    dialog.button("OK").click()
    app.window_gone(dialog)
    if app.find_window("Comment Editor"):
        raise a11y.Failure("the comment editor pane opened beside the dialog")
    saved = saved_text(t, app, model)
    if NEW_TEXT not in saved or OLD_TEXT in saved:
        raise a11y.Failure("the saved model does not hold the new text in place of the old")
    t.screenshot("after_ok")
    app.key("ctrl+z", window=app.main)
    saved = saved_text(t, app, model)
    if OLD_TEXT not in saved or NEW_TEXT in saved:
        raise a11y.Failure("one Ctrl+Z did not bring the old text back")
    t.screenshot("after_undo")

    # a selected arrow shows its handle, which the click finds
    click_at(*sketch_point(app, *ARROW))
    shift_right_click(app, ARROW)
    dialog = app.window("Arrow")
    t.screenshot("arrow_dialog")
    dialog.radio_button("-").click()
    dialog.button("OK").click()
    app.window_gone(dialog)
    changed = saved_text(t, app, model)
    if changed == saved:
        raise a11y.Failure("the arrow dialog's OK changed nothing in the saved model")
    app.key("ctrl+z", window=app.main)
    if saved_text(t, app, model) != saved:
        raise a11y.Failure("one Ctrl+Z did not bring the arrow back")


if __name__ == "__main__":
    a11y.run(test)
