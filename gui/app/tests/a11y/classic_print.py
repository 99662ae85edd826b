"""File > Print in the classic windows, to a file: the print set-up dialog comes first, and
the printed page shows the drawing, the header, the date and the page number.

The print data of a pelgor started with PELGOR_PRINT_FILE goes to that PostScript file;
print_to_pages turns it into page images and page texts. Print the active window of any
kind with print_active_window (classic_screen)."""
import os
import shutil
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import check_printed_page, exit_cleanly, print_active_window, sketch_key, start_printing_pelgor
from classic_toolbar import BUTTON, Toolbar

PRINT_BUTTON_CENTRE = 3 * BUTTON + 14 + BUTTON // 2  # the toolbar's fourth button


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    app, path = start_printing_pelgor(t, model, title="model.mdl")
    time.sleep(1)
    pages = print_active_window(t, app, path, "sketch_print")
    check_printed_page(t, pages, "classic_sketch_printed_page", ("model.mdl", "Water in Tank"))
    # the toolbar's print button: the same set-up, then the same page
    os.remove(path)
    click_at(Toolbar(t, app).left + PRINT_BUTTON_CENTRE, Toolbar(t, app).middle)
    setup = app.window("Print Setup")
    setup.button("OK").click()
    app.window_gone(setup)
    a11y.wait_for(lambda: os.path.exists(path), "the toolbar's print to be written", 20)
    time.sleep(1)
    # Ctrl+P in the sketch asks the same, and a cancelled set-up prints nothing
    os.remove(path)
    sketch_key(app, "ctrl+p")
    setup = app.window("Print Setup")
    setup.button("Cancel").click()
    app.window_gone(setup)
    time.sleep(1)
    if os.path.exists(path):
        raise a11y.Failure("a cancelled print set-up printed all the same")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
