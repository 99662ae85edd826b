"""File > Print in the classic windows, to a file: the print set-up dialog comes first (it
gives the view's size in tenths of an inch), and the printed page shows the drawing, the
header, the date and the page number. A second
model printed after the first has a heading of its own, and its level, drawn without a
fill, prints as a frame around its name, not as a black box over it.

The print data of a pelgor started with PELGOR_PRINT_FILE goes to that PostScript file;
print_to_pages turns it into page images and page texts. Print the active window of any
kind with print_active_window (classic_screen)."""
import os
import re
import shutil
import subprocess
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import (check_printed_page, dark_pixels, exit_cleanly, in_front, open_model, print_active_window,
                            sketch_key, start_printing_pelgor)
from classic_toolbar import Toolbar

SCALE = 50 / 72  # print_to_pages' pixels per PDF point


def words_on_page(pdf, word):
    """The boxes (x0, y0, x1, y1 in PDF points) of WORD on the first page of PDF."""
    out = subprocess.run(["pdftotext", "-bbox", "-f", "1", "-l", "1", pdf, "-"], capture_output=True, text=True,
                         check=True).stdout
    return [tuple(float(v) for v in box) for box in
            re.findall(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">' + word + "</word>", out)]


def check_level_name_readable(image, pdf, name):
    """Fails when the level NAME is printed inside a filled box: the strip just left of the
    name, inside the level's frame, must be paper."""
    boxes = words_on_page(pdf, name)
    if not boxes:
        raise a11y.Failure(f"the printed page lacks the level's name {name!r}")
    x0, y0, x1, y1 = max(boxes, key=lambda b: b[1])  # the name in the sketch, below the heading
    left, top = int((x0 - 9) * SCALE), int(y0 * SCALE)
    strip = dark_pixels(image, left, top, max(2, int(6 * SCALE)), max(2, int((y1 - y0) * SCALE)))
    if strip > 2:
        raise a11y.Failure(f"the level {name!r} is printed in a filled box ({strip} dark pixels beside its name)")


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    app, path = start_printing_pelgor(t, model, title="model.mdl")
    time.sleep(1)
    pages = print_active_window(t, app, path, "sketch_print")
    check_printed_page(t, pages, "classic_sketch_printed_page", ("model.mdl", "Water in Tank"))
    # a model of its own, whose view gives its level no fill: its heading, its level's name
    inventory = os.path.join(t.work, "inv.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), inventory)
    open_model(app, inventory)
    in_front(app, "inv.mdl")
    pages = print_active_window(t, app, path, "inventory_print")
    check_printed_page(t, pages, "classic_inventory_printed_page", (inventory, "Inventory"))
    if "model.mdl" in pages[0][1]:
        raise a11y.Failure(f"the second model's page is headed with the first model: {pages[0][1]!r}")
    check_level_name_readable(pages[0][0], os.path.join(t.work, "inventory_print.pdf"), "Inventory")
    app.menu("File", "Close Model")
    in_front(app, "model.mdl")
    # the toolbar's print button: the same set-up, then the same page
    os.remove(path)
    click_at(*Toolbar(t, app).point("print"))
    setup = app.window("Print Setup")
    scope = setup.find(("radio button",), where=lambda n: (n.name or "").startswith("This view"))
    if not scope or not re.fullmatch(r"This view \(\d+\.\d x \d+\.\d in\)", scope.name):
        raise a11y.Failure(f"the set-up gives the view's size as {scope.name if scope else None!r}")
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
