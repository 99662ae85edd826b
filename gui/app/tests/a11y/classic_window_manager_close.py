"""The window manager's close of the classic main window (Alt+F4) goes File > Exit's road:
in set-up mode it is refused with the reason; after an equation typed in the classic
equation editor it asks whether to save the model, and Cancel keeps the program running;
once the model is saved it ends the program without a question, with status 0."""
import os
import shutil

import pelgor_a11y as a11y
from classic_save_questions import edit_transfer_fraction, save_question, saved_value
from classic_screen import CLASSIC, in_front, sketch_key
from classic_toolbar import Toolbar


def close_from_window_manager(app):
    app.key("alt+F4", window=app.main)


def box_saying(app, text):
    """The box (any window but a frame) whose labels hold TEXT."""
    return a11y.wait_for(lambda: next((w for w in app.windows() if w.role != "frame" and text in w.said), None),
                         f"a box saying {text!r}", 15)


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="model.mdl")
    in_front(app, "model.mdl")
    bar = Toolbar(t, app)
    idle = bar.picture("idle")

    # refused in set-up mode, with the reason
    second_field = lambda: [f for f in bar.panel.find_all(("text",)) if f != bar.field]
    bar.click("setup")
    a11y.wait_for(second_field, "the set-up toolbar's second run field", 10)
    close_from_window_manager(app)
    told = box_saying(app, "Leave the simulation set-up first")
    t.screenshot("refused_in_setup")
    told.button("OK").click()
    app.window_gone(told)
    app.check_running()
    bar.click("setup")
    a11y.wait_for(lambda: not second_field() and bar.picture("setup_left") == idle,
                  "the idle toolbar after leaving set-up", 10)

    # a changed model asks first, and Cancel keeps everything
    edit_transfer_fraction(app, "0.2")
    close_from_window_manager(app)
    asked = save_question(app, "model.mdl")
    t.screenshot("close_question")
    asked.button("Cancel").click()
    app.window_gone(asked)
    in_front(app, "model.mdl")
    if saved_value(model) != "0.1":
        raise a11y.Failure(f"Cancel at the question wrote the model: {saved_value(model)!r}")

    # saved, the model closes with the program and nothing is asked
    sketch_key(app, "ctrl+s")
    a11y.wait_for(lambda: saved_value(model) == "0.2", "Ctrl+S to save the new equation", 15)
    close_from_window_manager(app)
    ended = a11y.wait_for(lambda: not app.running or app.find_window("Question"), "pelgor to end", 20)
    if ended is not True:
        raise a11y.Failure(f"the close of a saved model asks: {ended.said!r}")
    status = app.wait_exit()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


if __name__ == "__main__":
    a11y.run(test)
