"""A classic model window's own menus on the main bar: Layout is greyed while nothing is
selected; Edit > Select All and Layout > Default Size resize the words; Layout > Send to
Back renumbers the selected words and one Ctrl+Z takes back just that; Edit > Undo brings
the sketch back as it was read (each step saved with Ctrl+S and compared). A flow's valve
deleted with its variable, undone and redone with Ctrl+Y and Edit > Redo, is gone again
without a word: a redo does not check the model its stocks' lost flow leaves wrong, so
nothing goes to the error output and no window opens. The sketch is drawn: the valve is
clicked where the fixture places it (zoom 100, not scrolled)."""
import os
import re
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import CLASSIC, exit_cleanly, in_front, save_with_keys, sketch_key, sketch_pane

TRANSFER_VALVE = (475, 220)  # the valve of the flow between the fixture's two stocks


def word_lines(path):
    with open(path, encoding="utf-8") as saved:
        return [line for line in saved.read().splitlines() if line.startswith("10,")]


def save(app, path):
    save_with_keys(app, path)
    return word_lines(path)


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    read = word_lines(model)
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor(model, title="model.mdl")
    in_front(app, "model.mdl")

    item = app.open_menu("Layout", "Default Size")
    if item.enabled:
        raise a11y.Failure("Layout > Default Size is on with nothing selected")
    app.close_menus()

    app.menu("Edit", "Select All")
    item = app.open_menu("Layout", "Default Size")
    if not item.enabled:
        raise a11y.Failure("Layout > Default Size is greyed with everything selected")
    t.screenshot("layout_menu_open")
    app.close_menus()
    app.menu("Layout", "Default Size")
    resized = save(app, model)
    if resized == read:
        raise a11y.Failure("Layout > Default Size changed no word")

    # with the window's Edit menu on the bar, Ctrl+Z in the sketch still undoes one step
    app.menu("Edit", "Select All")
    app.menu("Layout", "Select Variables")
    app.menu("Layout", "Send to Back")
    if save(app, model) == resized:
        raise a11y.Failure("Layout > Send to Back did not renumber the selected words")
    sketch_key(app, "ctrl+z")
    if save(app, model) != resized:
        raise a11y.Failure("Ctrl+Z undid more or less than Send to Back")

    app.menu("Edit", "Undo")
    undone = save(app, model)
    if undone != read:
        raise a11y.Failure(f"Edit > Undo left the words changed: {undone} against {read}")
    # the rescale dialog comes from the View menu; Cancel leaves the words
    app.menu("View", "Rescale Sketches...")
    dialog = app.window("Rescale the Sketch")
    t.screenshot("rescale_dialog")
    dialog.button("Cancel").click()
    app.window_gone(dialog)
    if save(app, model) != read:
        raise a11y.Failure("a cancelled rescale changed the words")
    t.run_cli("check", model)

    x0, y0, _, _ = sketch_pane(app).extents()
    click_at(x0 + TRANSFER_VALVE[0], y0 + TRANSFER_VALVE[1])
    app.key("Delete")
    question = app.window("Delete")
    question.button("With the variables of every word").click()
    app.window_gone(question)
    shown = {w.name for w in app.windows()}
    sketch_key(app, "ctrl+z")
    sketch_key(app, "ctrl+y")
    sketch_key(app, "ctrl+z")
    app.menu("Edit", "Redo")
    save_with_keys(app, model)
    with open(model, encoding="utf-8") as saved:
        if re.search(r"^transfer\s*=", saved.read(), re.MULTILINE):
            raise a11y.Failure("the redone delete left the flow transfer in the model")
    said = app.output_lines("ERROR")
    if said:
        raise a11y.Failure(f"a redo wrote to the error output: {said}")
    opened = {w.name for w in app.windows()} - shown
    if opened:
        raise a11y.Failure(f"a redo opened {sorted(opened)}")
    app.exit_answering_no()


if __name__ == "__main__":
    a11y.run(test)
