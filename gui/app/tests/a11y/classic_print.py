"""File > Print in the classic windows, to a file: the print set-up dialog comes first, and
the printed page shows the drawing, the header, the date and the page number.

The print data of a pelgor started with PELGOR_PRINT_FILE goes to that PostScript file;
print_to_pages turns it into page images and page texts. Print the active window of any
kind with print_active_window."""
import os
import shutil
import subprocess
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import CLASSIC, exit_cleanly, sketch_key
from classic_toolbar import BUTTON, Toolbar

PRINT_BUTTON_CENTRE = 3 * BUTTON + 14 + BUTTON // 2  # the toolbar's fourth button
MONTHS = ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec")


def start_printing_pelgor(t, *args, title=None):
    """A fresh classic pelgor whose prints go to print.ps in the test's folder."""
    path = os.path.join(t.work, "print.ps")
    t.session.env["PELGOR_PRINT_FILE"] = path
    app = t.start_pelgor(*args, settings=CLASSIC, title=title)
    return app, path


def print_to_pages(t, path, name):
    """The pages of the PostScript file at PATH: a list of (PNG path, text) per page, the
    images named NAME_1.png ... in the test's folder (and shown as screenshots)."""
    pdf = os.path.join(t.work, f"{name}.pdf")
    subprocess.run(["ps2pdf", path, pdf], check=True, capture_output=True)
    prefix = os.path.join(t.work, name)
    subprocess.run(["pdftoppm", "-r", "50", "-png", pdf, prefix], check=True, capture_output=True)
    images = sorted(f for f in os.listdir(t.work) if f.startswith(name + "-") and f.endswith(".png"))
    pages = []
    for number, image in enumerate(images, 1):
        text = subprocess.run(["pdftotext", "-layout", "-f", str(number), "-l", str(number), pdf, "-"],
                              check=True, capture_output=True, text=True).stdout
        pages.append((os.path.join(t.work, image), text))
    return pages


def print_active_window(t, app, path, name, ok=True):
    """File > Print of the window in front, OK in the print set-up dialog, and the pages
    once the file is complete (see print_to_pages)."""
    if os.path.exists(path):
        os.remove(path)
    item = app.open_menu("File", "Print...")
    if not item.enabled:
        raise a11y.Failure("File > Print is greyed")
    item.click()
    setup = app.window("Print Setup")
    t.screenshot(f"{name}_setup")
    setup.button("OK" if ok else "Cancel").click()
    app.window_gone(setup)
    if not ok:
        return []
    # the document is complete once its last page is out and the file stays as it is
    sizes = []

    def written():
        if not os.path.exists(path):
            return False
        with open(path, "rb") as ps:
            content = ps.read()
        sizes.append(len(content))
        return content.rstrip().endswith(b"showpage") and len(sizes) > 2 and sizes[-1] == sizes[-3]
    a11y.wait_for(written, "the print file to be written", 20)
    return print_to_pages(t, path, name)


def dark_pixels(image, left, top, width, height):
    """How many pixels of the part of IMAGE are far from white."""
    out = subprocess.run(["convert", image, "-crop", f"{width}x{height}+{left}+{top}", "+repage", "-colorspace",
                          "gray", "-threshold", "60%", "-negate", "-format", "%[fx:mean*w*h]", "info:"],
                         capture_output=True, text=True, check=True).stdout
    return float(out or 0)


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    app, path = start_printing_pelgor(t, model, title="model.mdl")
    time.sleep(1)
    pages = print_active_window(t, app, path, "sketch_print")
    if len(pages) != 1:
        raise a11y.Failure(f"the sketch printed on {len(pages)} pages, not one")
    image, text = pages[0]
    os.makedirs(t.shots, exist_ok=True)
    shutil.copy(image, os.path.join(t.shots, "classic_sketch_printed_page.png"))
    words = " ".join(text.split())
    for expected in ("model.mdl", "Page 1", "Water in Tank"):
        if expected not in words:
            raise a11y.Failure(f"the printed page lacks {expected!r}: {words!r}")
    if not any(month in words for month in MONTHS) or not ("AM" in words or "PM" in words):
        raise a11y.Failure(f"the printed page shows no date: {words!r}")
    size = subprocess.run(["identify", "-format", "%w %h", image], capture_output=True, text=True,
                          check=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    if dark_pixels(image, width // 8, height // 8, width * 3 // 4, height * 3 // 4) < 50:
        raise a11y.Failure("the printed page shows no drawing between its margins")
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
