"""The classic lookup dialog's Print, in a fresh classic pelgor whose prints go to a file:
in set-up, Shift with a right click on the lookup's word opens the dialog; Print, then OK
in the print set-up, gives one page that shows the dialog's title, its bounds, the plot,
the date and "Page 1"; the dialog stays open until OK."""
import os
import shutil

import pelgor_a11y as a11y
from classic_lookup_dialog import EFFECT_WORD, shift_right_click
from classic_screen import check_printed_page, exit_cleanly, sketch_pane, start_printing_pelgor, wait_printed
from classic_toolbar import Toolbar


def test(t):
    model = os.path.join(t.work, "lookup.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_lookup.mdl"), model)
    app, path = start_printing_pelgor(t, model, title="lookup.mdl")
    bar = Toolbar(t, app)
    bar.click("setup")
    a11y.wait_for(lambda: [f for f in bar.panel.find_all(("text",)) if f != bar.field], "the set-up toolbar", 10)
    x0, y0, _, _ = sketch_pane(app).wait(("panel",), what="the sketch").extents()
    shift_right_click(x0 + EFFECT_WORD[0], y0 + EFFECT_WORD[1])
    dialog = app.window("Lookup - effect")
    dialog.button("Print...").click()
    setup = app.window("Print Setup")
    setup.button("OK").click()
    app.window_gone(setup)
    pages = wait_printed(t, path, "lookup_print")
    check_printed_page(t, pages, "classic_lookup_printed", ("Lookup", "effect", "10"))
    if not app.find_window("Lookup - effect"):
        raise a11y.Failure("printing closed the lookup dialog")
    dialog.button("OK").click()
    app.window_gone(dialog)
    bar.click("setup")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
