"""A change not saved asks at close and at exit, whatever came between, through the real
classic windows: a word moved with the Move tool, then the Equations tool's editor opened
on a variable and cancelled, makes File > Exit ask, and Yes writes the word's new place; a
sketch rescaled at opening, then the editor opened and cancelled, makes Exit ask too; a
model saved in the binary form under a new name, a word deleted with its variable and
brought back by Ctrl+Z, an equation edited, Ctrl+W asked and cancelled, Ctrl+Z (taking the
edit back), Ctrl+W cancelled, Ctrl+Y (bringing it again), Ctrl+W cancelled again and the
editor opened and cancelled, makes Ctrl+W ask once more, and Yes writes the new equation. The sketch and its palette are drawn, not on the accessibility
bus: they are worked at the points the fixtures place them (zoom 100, not scrolled)."""
import os
import re
import shutil
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer, run_xdotool
from classic_rescale_at_open import write_model
from classic_screen import CLASSIC, exit_cleanly, in_front, save_in_chooser, sketch_key, sketch_pane

PALETTE_ENTRY = 64  # the width of a palette entry, as the palette draws it
EQUATIONS_ENTRY = 9
TOTAL_WATER = (475, 70)          # where gui_two_stocks.mdl places total water
TRANSFER_FRACTION = (475, 380)   # and the constant transfer fraction
RAIN_RESCALED = (400, 200)       # rain of the rescale model once rescaled by 96/72


def open_editor(app, point, name, value=None):
    """The Equations tool on the word of NAME at POINT: VALUE typed as its equation and
    OK, or Cancel without one."""
    x0, y0, _, _ = sketch_pane(app).extents()
    click_at(x0 + 2 + EQUATIONS_ENTRY * PALETTE_ENTRY + PALETTE_ENTRY // 2, y0 - 14)
    click_at(x0 + point[0], y0 + point[1])
    editor = app.window(contains=name)
    if value is None:
        editor.button("Cancel").click()
    else:
        editor.field("=").set_text(value)
        editor.button("OK").click()
    app.window_gone(editor)


def save_question(app, command, about):
    """The question whether to save ABOUT that COMMAND asks; fails when the window closes
    or the program ends without it."""
    def asked():
        if not app.running:
            return "ended"
        if app.find_window("Question"):
            return app.find_window("Question")
        return None if app.main.name.split(" [")[0].endswith(about) else "closed"
    found = a11y.wait_for(asked, f"{command} to ask whether to save {about}", 15)
    if isinstance(found, str):
        raise a11y.Failure(f"{command} {found} without asking whether to save {about}")
    if about not in found.said:
        raise a11y.Failure(f"the question is not about {about}: {found.said!r}")
    return found


def answer(app, question, button):
    question.button(button).click()
    app.window_gone(question)


def word_place(path, name):
    with open(path, encoding="utf-8") as model:
        for line in model:
            fields = line.split(",")
            if len(fields) > 4 and fields[0] == "10" and fields[2] == name:
                return int(fields[3]), int(fields[4])
    return None


def equation_value(t, path, name):
    """The value NAME = ... of the model file at PATH, read through pelgor-cli save."""
    text_copy = os.path.join(t.work, f"read_{time.monotonic_ns()}.mdl")
    t.run_cli("save", path, text_copy)
    with open(text_copy, encoding="utf-8") as model:
        found = re.search(re.escape(name) + r"\s*=\s*([0-9.]+)", model.read())
    return found.group(1) if found else None


def exit_answering(app, about, button):
    app.menu("File", "Exit")
    # the program ends right after the answer: its box goes with it
    save_question(app, "File > Exit", about).button(button).click()
    status = app.wait_exit(20)
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


def moved_word_then_editor(t):
    model = os.path.join(t.work, "moved.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    app = t.start_pelgor(model, title="moved.mdl")
    in_front(app, "moved.mdl")
    x0, y0, _, _ = sketch_pane(app).extents()
    sketch_key(app, "2")  # the Move tool
    move_pointer(x0 + TOTAL_WATER[0], y0 + TOTAL_WATER[1])
    run_xdotool("mousedown", "1")
    for step in range(1, 11):
        move_pointer(x0 + TOTAL_WATER[0] + 6 * step, y0 + TOTAL_WATER[1] + 4 * step)
        time.sleep(0.05)
    run_xdotool("mouseup", "1")
    t.screenshot("classic_unsaved_moved_word")
    open_editor(app, TRANSFER_FRACTION, "transfer fraction")
    exit_answering(app, "moved.mdl", "Yes")
    place = word_place(model, "total water")
    if place is None or place == TOTAL_WATER:
        raise a11y.Failure(f"Yes at the exit did not write the moved word: total water at {place}")


def rescaled_then_editor(t):
    model = os.path.join(t.work, "screens.mdl")
    write_model(model, 72)
    with open(model, encoding="utf-8") as text:
        before = text.read()
    app = t.start_pelgor(model)
    answer(app, app.window("Question"), "Yes")
    dialog = app.window("Rescale the Sketch")
    dialog.button("OK").click()
    app.window_gone(dialog)
    in_front(app, "screens.mdl")
    open_editor(app, RAIN_RESCALED, "rain")
    exit_answering(app, "screens.mdl", "No")
    with open(model, encoding="utf-8") as text:
        if text.read() != before:
            raise a11y.Failure("No at the exit changed screens.mdl")


def binary_model_undo_and_editor(t):
    model = os.path.join(t.work, "m.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    app = t.start_pelgor(model, title="m.mdl")
    in_front(app, "m.mdl")
    binary = os.path.join(t.work, "m.ymfx")
    app.menu("File", "Save As...")
    app.activate(app.window("Save model as"))
    app.key("ctrl+a")  # the chooser offers m.mdl, its name part selected
    save_in_chooser(app, "Save model as", binary)
    in_front(app, "m.ymfx")

    x0, y0, _, _ = sketch_pane(app).extents()
    sketch_key(app, "2")
    click_at(x0 + TOTAL_WATER[0], y0 + TOTAL_WATER[1])
    app.key("Delete")
    delete = app.window("Delete")
    delete.button("With the variables of every word").click()
    app.window_gone(delete)
    sketch_key(app, "ctrl+z")
    open_editor(app, TRANSFER_FRACTION, "transfer fraction", "0.4")
    # the edit is an undo step: Ctrl+Z takes it back and Ctrl+Y brings it again
    for step, key in (("the new equation", "ctrl+z"), ("Ctrl+Z", "ctrl+y"), ("Ctrl+Y", None)):
        sketch_key(app, "ctrl+w")
        answer(app, save_question(app, f"Ctrl+W after {step}", "m.ymfx"), "Cancel")
        if key:
            sketch_key(app, key)
    open_editor(app, TRANSFER_FRACTION, "transfer fraction")
    sketch_key(app, "ctrl+w")
    question = save_question(app, "Ctrl+W after the editor's Cancel", "m.ymfx")
    t.screenshot("classic_unsaved_binary_question")
    answer(app, question, "Yes")
    a11y.wait_for(lambda: equation_value(t, binary, "transfer fraction") == "0.4",
                  "Yes to write the new equation into m.ymfx", 15)
    exit_cleanly(app)


def test(t):
    t.write_settings(dict(CLASSIC))
    moved_word_then_editor(t)
    rescaled_then_editor(t)
    binary_model_undo_and_editor(t)


if __name__ == "__main__":
    a11y.run(test)
