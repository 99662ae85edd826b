"""One click on a classic model window's palette chooses its tool, also right after an
arrow was drawn and while an output window is in front: the Equations tool chosen so, a
click on a variable opens the equation editor on it. The sketch and its palette are drawn,
not on the accessibility bus: they are clicked at the points the fixture places them (zoom
100, not scrolled)."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import CLASSIC, sketch_pane

CAUSE, STOCK, EFFECT = (150, 400), (400, 200), (450, 400)
PALETTE_ENTRY = 64  # the width of a palette entry, as the palette draws it
ARROW_ENTRY, EQUATIONS_ENTRY = 4, 9


def test(t):
    model = os.path.join(t.work, "palette.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_mouse_e2e.mdl"), model)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="palette.mdl")
    x0, y0, _, _ = sketch_pane(app).extents()

    def palette(entry):
        click_at(x0 + 2 + entry * PALETTE_ENTRY + PALETTE_ENTRY // 2, y0 - 14)

    def editor_opens_on_effect(after):
        click_at(x0 + EFFECT[0], y0 + EFFECT[1])
        try:
            editor = app.window(contains="effect", timeout=10)
        except a11y.Failure:
            t.screenshot(f"no_editor_{after.replace(' ', '_')}")
            raise a11y.Failure(f"one click on Equations {after} did not choose the tool")
        editor.button("Cancel").click()
        app.window_gone(editor)

    # an arrow from cause to Stock, which nothing links yet: no question comes between
    palette(ARROW_ENTRY)
    click_at(x0 + CAUSE[0], y0 + CAUSE[1])
    click_at(x0 + STOCK[0], y0 + STOCK[1])
    t.screenshot("arrow_drawn")
    palette(EQUATIONS_ENTRY)
    editor_opens_on_effect("after drawing an arrow")

    # an output window in front: the workbench's text window
    def outputs_open():
        shown = app.open_menu("Output Windows", "Close Output Windows").enabled
        app.close_menus()
        return shown
    app.menu("Output Windows", "Show Text Window")
    a11y.wait_for(outputs_open, "the text window to open", 10)
    t.screenshot("output_in_front")
    palette(ARROW_ENTRY)
    palette(EQUATIONS_ENTRY)
    editor_opens_on_effect("with an output window in front")
    if app.exit_answering_no() != 0:
        raise a11y.Failure("pelgor did not end cleanly")


if __name__ == "__main__":
    a11y.run(test)
