"""A classic model window's own menus on the main bar: Layout is greyed while nothing is
selected; Edit > Select All and Layout > Default Size resize the words; Layout > Send to
Back renumbers the selected words and one Ctrl+Z takes back just that; Edit > Undo brings
the sketch back as it was read (each step saved with Ctrl+S and compared)."""
import os
import shutil

import pelgor_a11y as a11y
from classic_screen import CLASSIC, exit_cleanly, in_front, save_with_keys, sketch_key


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
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
