"""The classic lookup dialog from the sketch, in a fresh pelgor in classic mode with a
settings file on disk: in set-up (the toolbar's Set Up button), Shift with a right click on
the lookup's word opens the dialog on its points; a real click on the plot adds a point,
which the point table shows, a real drag moves it, Return leaves the dialog open, and OK
closes it. From the equation editor (the Equations tool on a WITH LOOKUP variable), As
Graph opens the dialog, titled with the variable's name, on the points typed in the Look up
box and not yet written, also without their parentheses; a point clicked in comes back into
the box with the digits a pixel tells, not with every digit of its float.
The plot is drawn: it is clicked at a point computed from its extents on the bus, the
sketch's words where the fixture places them (zoom 100, not scrolled)."""
import os
import re

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer, run_xdotool
from classic_screen import CLASSIC, exit_cleanly, sketch_pane
from classic_toolbar import Toolbar

EFFECT_WORD = (500, 330)  # where the fixture's view places the lookup's word
INFLOW_WORD = (500, 200)
PALETTE_ENTRY, EQUATIONS_ENTRY = 64, 9
# the fixture's inflow made a WITH LOOKUP variable
INFLOW, WITH_LOOKUP = "inflow = effect(Time) * 10", "inflow = WITH LOOKUP(Time, ((0,0),(10,10)))"


def shift_right_click(x, y):
    run_xdotool("keydown", "shift")
    try:
        click_at(x, y, button=3)
    finally:
        run_xdotool("keyup", "shift")


def filled_fields(dialog):
    return [f.text.strip() for f in dialog.find_all(("text",)) if f.showing and f.text.strip()]


def the_plot(dialog):
    """The extents of the dialog's plot: the one drawn panel inside the dialog (its client
    area, inside the frame the window manager draws, is no plot)."""
    whole = dialog.extents()
    plots = [p.extents() for p in dialog.find_all(("panel",)) if p.showing and p.extents()[2] < whole[2] - 10]
    if len(plots) != 1:
        raise a11y.Failure(f"the dialog shows {len(plots)} drawn panels, not one plot")
    return plots[0]


def test(t):
    model = os.path.join(t.work, "lookup.mdl")
    with open(os.path.join(t.testdata, "models", "classic_lookup.mdl"), encoding="utf-8") as fixture:
        text = fixture.read()
    with open(model, "w", encoding="utf-8") as out:
        out.write(text.replace(INFLOW, WITH_LOOKUP, 1))
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="lookup.mdl")
    bar = Toolbar(t, app)
    second_field = lambda: [f for f in bar.panel.find_all(("text",)) if f != bar.field]
    bar.click("setup")
    a11y.wait_for(second_field, "the set-up toolbar", 10)

    x0, y0, _, _ = sketch_pane(app).wait(("panel",), what="the sketch").extents()
    shift_right_click(x0 + EFFECT_WORD[0], y0 + EFFECT_WORD[1])
    dialog = app.window("Lookup - effect")
    before = a11y.wait_for(lambda: filled_fields(dialog), "the point table", 10)
    for value in ("0", "5", "10", "0.8", "1"):
        if value not in before:
            raise a11y.Failure(f"the point table shows {before}, without {value}")
    t.screenshot("classic_lookup_dialog")

    # the plot, clicked a quarter across and halfway up
    px, py, width, height = the_plot(dialog)
    click_at(px + width // 4, py + height // 2)
    after = a11y.wait_for(lambda: (lambda f: f if len(f) >= len(before) + 2 else None)(filled_fields(dialog)),
                          "a new row in the point table", 10)
    t.screenshot("classic_lookup_point_added")

    # a real drag takes the new point to the right: the table shows it moved, no row more
    move_pointer(px + width // 4, py + height // 2)
    run_xdotool("mousedown", "1")
    for step in range(1, 5):
        move_pointer(px + width // 4 + step * width // 16, py + height // 2 + step * height // 16)
    run_xdotool("mouseup", "1")
    moved = a11y.wait_for(lambda: (lambda f: f if f != after else None)(filled_fields(dialog)),
                          "the dragged point in the table", 10)
    if len(moved) != len(after):
        raise a11y.Failure(f"the drag changed the table from {after} to {moved}")
    t.screenshot("classic_lookup_point_dragged")
    # Return moves through the table and leaves the dialog open
    app.key("Return", window=dialog)
    if not app.find_window("Lookup - effect"):
        raise a11y.Failure("Return closed the lookup dialog")
    dialog.button("OK").click()
    app.window_gone(dialog)
    if len(after) < len(before) + 2:
        raise a11y.Failure(f"the table went from {before} to {after}")

    bar.click("setup")
    a11y.wait_for(lambda: not second_field(), "the idle toolbar after leaving set-up", 10)

    # As Graph in the equation editor: the points typed, not yet written, without their
    # parentheses; the dialog is titled with the variable's name
    click_at(x0 + 2 + EQUATIONS_ENTRY * PALETTE_ENTRY + PALETTE_ENTRY // 2, y0 - 14)
    click_at(x0 + INFLOW_WORD[0], y0 + INFLOW_WORD[1])
    editor = app.window(contains="inflow")
    editor.field("Look up").set_text("(0,1),(5,3),(10,2)")
    editor.button("As Graph").click()
    dialog = app.window("Lookup - inflow")
    typed = a11y.wait_for(lambda: filled_fields(dialog), "the point table of the typed points", 10)
    for value in ("0", "1", "5", "3", "10", "2"):
        if value not in typed:
            raise a11y.Failure(f"the point table shows {typed}, without {value}")
    t.screenshot("classic_lookup_dialog_as_graph")
    px, py, width, height = the_plot(dialog)
    click_at(px + width // 3, py + height // 3)
    a11y.wait_for(lambda: len(filled_fields(dialog)) >= len(typed) + 2, "the clicked point in the table", 10)
    dialog.button("OK").click()
    app.window_gone(dialog)
    written = editor.field("Look up").text
    numbers = re.findall(r"-?\d+(?:\.\d+)?(?:e-?\d+)?", written)
    if len(numbers) != 12 or any(len(n.split(".")[-1]) > 3 for n in numbers if "." in n):
        raise a11y.Failure(f"the Look up box holds {written!r}: four points, each number with the digits a pixel tells")
    editor.button("Cancel").click()
    app.window_gone(editor)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
