"""The classic sketch's roads to its dialogs and keys, with the real mouse and keyboard: the
arrow keys nudge the selected word (Ctrl+S writes its new place), a double click on a word
opens its options dialog, Delete on a primary word asks what to delete, offering no
sketch-only delete (Cancel keeps the word), and the Input/Output tool's dialog offers a
slider the range around the value of the constant named, or 0 to 1 for a variable without
a value, when the model gives the variable no range. The sketch is drawn, not on the
accessibility bus: its objects and palette are clicked at the points the fixture and the
palette place them (zoom 100, not scrolled)."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at, run_xdotool
from classic_screen import CLASSIC, exit_cleanly, sketch_key, sketch_pane
from classic_sketch_mouse import sketch_lines

STOCK, CAUSE, EFFECT, EMPTY = (400, 200), (150, 400), (450, 400), (600, 500)
PALETTE_ENTRY = 64  # the width of a palette entry, as the palette draws it
IO_ENTRY = 10


def word_place(path, name):
    for fields in sketch_lines(path):
        if fields[0] == "10" and fields[2] == name:
            return int(fields[3]), int(fields[4])
    return None


def test(t):
    model = os.path.join(t.work, "dialogs.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_mouse_e2e.mdl"), model)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="dialogs.mdl")
    x0, y0, _, _ = sketch_pane(app).extents()

    def click(point):
        click_at(x0 + point[0], y0 + point[1])

    # the Move tool (the palette's second entry) selects; the Lock tool only picks the
    # workbench variable
    sketch_key(app, "2")
    # three presses of the right arrow and one of the down arrow move the selected word
    # by one sketch unit each
    click(EFFECT)
    for key in ("Right", "Right", "Right", "Down"):
        app.key(key)
    app.key("ctrl+s")
    try:
        a11y.wait_for(lambda: word_place(model, "effect") == (EFFECT[0] + 3, EFFECT[1] + 1),
                      "Ctrl+S to write the nudged word at its new place", 15)
    except a11y.Failure as failure:
        raise a11y.Failure(f"{failure}; the file has it at {word_place(model, 'effect')}") from None
    t.screenshot("classic_nudged")

    # a double click on a word opens its options dialog; Cancel closes it
    click_at(x0 + STOCK[0], y0 + STOCK[1])
    run_xdotool("click", "--repeat", "2", "--delay", "80", "1")
    options = app.window("Variable Options")
    t.screenshot("classic_double_click_dialog")
    options.button("Cancel").click()
    app.window_gone(options)

    # Delete on a primary word: the question offers only deletes that take the variable
    click(CAUSE)
    app.key("Delete")
    question = app.window("Delete")
    t.screenshot("classic_delete_question")
    if question.button("The objects only").enabled:
        raise a11y.Failure("the sketch-only delete is offered for a primary word")
    if not question.button("With the variables of every word").enabled:
        raise a11y.Failure("the delete with the words' variables is not offered")
    question.button("Cancel").click()
    app.window_gone(question)
    app.key("ctrl+s")
    if word_place(model, "cause") != CAUSE:
        raise a11y.Failure("the word was deleted or moved although the delete was cancelled")

    # a new input/output object: naming cause (5, the time step 1) offers 1 to 25 by a
    # hundredth of that; Stock has no value before a run, so 0 to 1 by 0.01
    click_at(x0 + 2 + IO_ENTRY * PALETTE_ENTRY + PALETTE_ENTRY // 2, y0 - 14)
    click(EMPTY)
    io = app.window("Input/Output Object")
    for name, offered in (("cause", ("1", "25", "0.24")), ("Stock", ("0", "1", "0.01"))):
        io.field("Variable").set_text(name)
        try:
            a11y.wait_for(lambda: tuple(io.field(f).text for f in ("Minimum", "Maximum", "Step")) == offered,
                          f"the slider range offered for {name}", 10)
        except a11y.Failure as failure:
            shown = tuple(io.field(f).text for f in ("Minimum", "Maximum", "Step"))
            raise a11y.Failure(f"{failure}; the dialog offers {shown}, not {offered}") from None
        t.screenshot(f"classic_io_range_{name}")
    io.button("Cancel").click()
    app.window_gone(io)

    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
