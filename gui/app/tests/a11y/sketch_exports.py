"""View > Export Sketch, in a fresh pelgor with its settings file on disk: the SVG and PDF
pictures are offered the model's name, fit the drawing (the view's ground reaches every
corner of the page; it filled two thirds of a page half as large again), keep the SVG's
names as text elements, and are written with the mode the user's umask gives (they were
the owner's alone)."""
import os
import shutil
import subprocess
import xml.etree.ElementTree as ElementTree

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402

import pelgor_a11y as a11y  # noqa: E402

# the fixture's sketch ground, and its names
GROUND = (240, 248, 255)
NAMES = ("Water in Tank", "Water in Basin", "transfer", "inflow", "inflow rate", "total water")
SVG = "{http://www.w3.org/2000/svg}"


def export(app, item, title, name):
    """Chooses View > Export Sketch > ITEM; the chooser TITLE must offer NAME; saved as it is."""
    app.menu("View", "Export Sketch", item)
    chooser = app.window(title, timeout=30)
    field = chooser.field("Name")
    a11y.wait_for(lambda: field.text == name, f"the chooser to offer {name}", 10)
    for attempt in range(3):
        chooser.button("Save").click()
        try:
            app.window_gone(chooser, timeout=5)
            return
        except a11y.Failure:
            if attempt == 2:
                raise


def corners(pixbuf):
    """The colours of the picture's four corners, a few pixels in."""
    width, height, stride = pixbuf.get_width(), pixbuf.get_height(), pixbuf.get_rowstride()
    channels, data = pixbuf.get_n_channels(), pixbuf.get_pixels()

    def colour(x, y):
        at = y * stride + x * channels
        return tuple(data[at:at + 3])
    return [colour(x, y) for x in (3, width - 4) for y in (3, height - 4)]


def near(colour, expected):
    return all(abs(a - b) <= 8 for a, b in zip(colour, expected))


def check_mode(path, umask):
    mode = os.stat(path).st_mode & 0o777
    if mode != 0o666 & ~umask:
        raise a11y.Failure(f"{os.path.basename(path)} has the mode {mode:o}")


def test(t):
    umask = 0o022
    os.umask(umask)  # pelgor's, from the test's
    model = os.path.join(t.work, "water.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    app = t.start_pelgor(model, title="water.mdl")

    export(app, "SVG Picture...", "Export the view as an SVG picture", "water.svg")
    svg = os.path.join(t.work, "water.svg")
    a11y.wait_for(lambda: os.path.exists(svg), "water.svg", 20)
    check_mode(svg, umask)
    root = ElementTree.parse(svg).getroot()
    words = " ".join((element.text or "") for element in root.iter(SVG + "text"))
    missing = [name for name in NAMES if name not in words]
    if missing:
        raise a11y.Failure(f"the SVG holds no text of {missing}: its texts are {words!r}")
    # rendered, the view's ground reaches every corner: the page is the drawing's
    pixbuf = GdkPixbuf.Pixbuf.new_from_file(svg)
    rendered = os.path.join(t.shots, "exported_svg.png")
    os.makedirs(t.shots, exist_ok=True)
    pixbuf.savev(rendered, "png", [], [])
    if not all(near(c, GROUND) for c in corners(pixbuf)):
        raise a11y.Failure(f"the SVG page does not fit its drawing: its corners are {corners(pixbuf)}")
    width, height = root.get("width"), root.get("height")

    export(app, "PDF Document...", "Export the view as a PDF document", "water.pdf")
    pdf = os.path.join(t.work, "water.pdf")
    a11y.wait_for(lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 0, "water.pdf", 20)
    check_mode(pdf, umask)
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True, check=True).stdout
    size = [line for line in info.splitlines() if line.startswith("Page size:")]
    expected = f"{float(width[:-2]):g} x {float(height[:-2]):g} pts"
    if not size or not size[0].split(":", 1)[1].strip().startswith(expected):
        raise a11y.Failure(f"the PDF page is {size}, the SVG's {expected}")
    page = os.path.join(t.work, "page")
    subprocess.run(["pdftoppm", "-png", "-r", "72", "-singlefile", pdf, page], check=True)
    pdf_page = GdkPixbuf.Pixbuf.new_from_file(page + ".png")
    if not all(near(c, GROUND) for c in corners(pdf_page)):
        raise a11y.Failure(f"the PDF page does not fit its drawing: its corners are {corners(pdf_page)}")


if __name__ == "__main__":
    a11y.run(test)
