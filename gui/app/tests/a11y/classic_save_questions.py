"""The question whether to save a changed model, through the real classic windows: an
equation typed in the classic equation editor changes the model, and a simulation right
after it asks nothing; File > New Model..., File > Open Model... and Tools > Toolkit
Windows, which leave the changed model open in its window, ask nothing either; File >
Close Model asks about that model (Cancel keeps it), Ctrl+W asks again and Yes saves the
new equation; File > Exit asks once about the one changed model left, and No ends the
program with status 0 and the file as it was. The sketch and its palette are drawn, not on
the accessibility bus: they are clicked at the points the fixture places them."""
import os
import re
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import CLASSIC, in_front, open_model, sketch_key, sketch_pane, window_menu_labels
from classic_toolbar import Toolbar

TRANSFER_FRACTION = (475, 380)  # where the fixture places the constant (zoom 100, not scrolled)
PALETTE_ENTRY = 64              # the width of a palette entry, as the palette draws it
EQUATIONS_ENTRY = 9


def edit_transfer_fraction(app, value):
    """The Equations tool on transfer fraction in the model window in front, VALUE typed
    as its equation and OK."""
    x0, y0, _, _ = sketch_pane(app).extents()
    click_at(x0 + 2 + EQUATIONS_ENTRY * PALETTE_ENTRY + PALETTE_ENTRY // 2, y0 - 14)
    click_at(x0 + TRANSFER_FRACTION[0], y0 + TRANSFER_FRACTION[1])
    editor = app.window(contains="transfer fraction")
    editor.field("=").set_text(value)
    editor.button("OK").click()
    app.window_gone(editor)


def no_question(app, after):
    if app.find_window("Question") is not None:
        raise a11y.Failure(f"{after} asks a question")


def save_question(app, about):
    """The question whether to save the model ABOUT (a file name)."""
    asked = a11y.wait_for(lambda: app.find_window("Question"), f"the question whether to save {about}", 15)
    if "Save the changes to" not in asked.said or about not in asked.said:
        raise a11y.Failure(f"the question is not about {about}: {asked.said!r}")
    return asked


def saved_value(path):
    with open(path, encoding="utf-8") as model:
        found = re.search(r"transfer fraction\s*=\s*([0-9.]+)", model.read())
    return found.group(1) if found else None


def test(t):
    model = os.path.join(t.work, "inv.mdl")
    second = os.path.join(t.work, "second.mdl")
    for path in (model, second):
        shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), path)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="inv.mdl")
    in_front(app, "inv.mdl")
    bar = Toolbar(t, app)
    idle = bar.picture("idle")

    edit_transfer_fraction(app, "0.2")
    # a run of the changed model: once the idle toolbar is back the command is over, and
    # it asked nothing
    run_file = os.path.join(t.work, "Current.ydfx")
    bar.click("simulate")
    a11y.wait_for(lambda: os.path.exists(run_file) and bar.picture("after_run") == idle,
                  "the run to write Current.ydfx and the idle toolbar to come back", 60)
    no_question(app, "Simulate")

    # the commands that open a model or switch the windows leave inv.mdl open: no question
    app.menu("File", "New Model...")
    in_front(app, "Unnamed")
    no_question(app, "New Model")
    open_model(app, second)
    in_front(app, "second.mdl")
    no_question(app, "Open Model")
    for text in ("toolkit windows", "classic windows"):
        app.menu("Tools", "Toolkit Windows")
        told = a11y.wait_for(lambda: next((w for w in app.windows() if w.role != "frame" and text in w.said), None),
                             f"the box saying the {text} come next", 15)
        no_question(app, "Tools > Toolkit Windows")
        told.button("OK").click()
        app.window_gone(told)

    # closing the changed model asks about it
    app.menu("Window", next(label for label in window_menu_labels(app) if label.startswith("inv.mdl - ")))
    in_front(app, "inv.mdl")
    app.menu("File", "Close Model")
    asked = save_question(app, "inv.mdl")
    t.screenshot("close_model_question")
    asked.button("Cancel").click()
    app.window_gone(asked)
    in_front(app, "inv.mdl")
    sketch_key(app, "ctrl+w")
    asked = save_question(app, "inv.mdl")
    asked.button("Yes").click()
    app.window_gone(asked)
    a11y.wait_for(lambda: saved_value(model) == "0.2", "Yes to save the new equation", 15)
    t.run_cli("check", model)

    # Exit asks once about the one changed model left
    # Control+Tab goes round the model windows left (second.mdl and the new one)
    for _ in range(3):
        if app.main.name.split(" [")[0].endswith("second.mdl"):
            break
        sketch_key(app, "ctrl+Tab")
        try:
            in_front(app, "second.mdl")
        except a11y.Failure:
            continue
    in_front(app, "second.mdl")
    edit_transfer_fraction(app, "0.3")
    app.menu("File", "Exit")
    asked = save_question(app, "second.mdl")
    asked.button("No").click()
    # the program ends at once after the one answer: a second question would hold it
    try:
        status = app.wait_exit(20)
    except a11y.Failure:
        again = app.find_window("Question")
        if again is not None:
            raise a11y.Failure(f"Exit asks a second question: {again.said!r}") from None
        raise
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")
    if saved_value(second) != "0.1":
        raise a11y.Failure(f"No at the question changed second.mdl: {saved_value(second)!r}")


if __name__ == "__main__":
    a11y.run(test)
