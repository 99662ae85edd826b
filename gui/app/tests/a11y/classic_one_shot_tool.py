"""A palette tool carried onto the classic sketch, with the real mouse: a press on the
Comment entry of the palette, dragged onto the sketch and let go there, places one comment
(its options dialog opens where it was let go); after it the tool before comes back, so a
click on empty sketch then places nothing. A plain click on the entry keeps the tool: the
next click on the sketch places a comment again. The palette and sketch are drawn: they
are worked at the points the palette and fixture draw them (zoom 100, not scrolled)."""
import os
import shutil
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer, run_xdotool
from classic_screen import CLASSIC, exit_cleanly, sketch_pane

PALETTE_ENTRY = 64  # the width of a palette entry, as the palette draws it
COMMENT_ENTRY = 7
EMPTY, OTHER = (600, 500), (650, 300)


def cancel_comment(app):
    dialog = app.window("Comment Options")
    dialog.button("Cancel").click()
    app.window_gone(dialog)


def test(t):
    model = os.path.join(t.work, "palette.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_mouse_e2e.mdl"), model)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="palette.mdl")
    x0, y0, _, _ = sketch_pane(app).extents()
    entry = (x0 + 2 + COMMENT_ENTRY * PALETTE_ENTRY + PALETTE_ENTRY // 2, y0 - 14)

    # carried onto the sketch: one comment there
    move_pointer(*entry)
    run_xdotool("mousedown", "1")
    for step in range(1, 6):
        move_pointer(entry[0] + (x0 + EMPTY[0] - entry[0]) * step // 5, entry[1] + (y0 + EMPTY[1] - entry[1]) * step // 5)
    run_xdotool("mouseup", "1")
    cancel_comment(app)
    click_at(x0 + OTHER[0], y0 + OTHER[1])
    time.sleep(2)  # nothing must come: a wait for a dialog that must not open
    if app.find_window("Comment Options"):
        raise a11y.Failure("the carried tool stayed on after its one placement")

    # a plain click on the entry: the tool stays for the next click
    click_at(*entry)
    click_at(x0 + OTHER[0], y0 + OTHER[1])
    cancel_comment(app)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
