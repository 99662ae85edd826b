"""View > Export Sketch as PNG, SVG and PDF, in a fresh pelgor with its settings file on
disk: the names in the SVG and PDF are four fifths of the size the PNG (the screen's
drawing) gives them, no smaller (they were about 0.72 of it, and larger than four fifths
at other sizes). The PDF's page, rendered, is saved beside the PNG at the same size."""
import os
import shutil
import subprocess
import xml.etree.ElementTree as ElementTree

import gi

gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf  # noqa: E402

import pelgor_a11y as a11y  # noqa: E402
from sketch_exports import SVG, export  # noqa: E402

# a word without a frame in the model's sketch font (12), its box 90 wide
NAME = "production"


def ink_width(pixbuf, left, top, width, height):
    """The width between the first and the last column of dark pixels in the given part."""
    stride, channels, data = pixbuf.get_rowstride(), pixbuf.get_n_channels(), pixbuf.get_pixels()
    columns = [x for x in range(left, left + width)
               if any(max(data[y * stride + x * channels:y * stride + x * channels + 3]) < 110
                      for y in range(top, top + height))]
    return columns[-1] - columns[0] + 1 if columns else 0


def name_width(picture, scale, middle):
    """The ink width (in points) of the name about MIDDLE (x, y in points) in PICTURE, drawn
    at SCALE pixels a point: a band through its letters, a little narrower than its box."""
    x, y = middle
    return ink_width(picture, int((x - 43) * scale), int((y - 3) * scale), int(86 * scale), int(6 * scale)) / scale


def test(t):
    model = os.path.join(t.work, "inventory.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), model)
    app = t.start_pelgor(model, title="inventory.mdl")
    os.makedirs(t.shots, exist_ok=True)

    export(app, "SVG Picture...", "Export the view as an SVG picture", "inventory.svg")
    svg = os.path.join(t.work, "inventory.svg")
    a11y.wait_for(lambda: os.path.exists(svg) and os.path.getsize(svg) > 0, "inventory.svg", 20)
    # the middle of the name: its line's left end and length, its base line less a third of
    # its letters' size
    lines = [element for element in ElementTree.parse(svg).getroot().iter(SVG + "text") if element.text == NAME]
    if not lines:
        raise a11y.Failure(f"the SVG holds no text {NAME}")
    line = lines[0]
    middle = (float(line.get("x")) + float(line.get("textLength")) / 2,
              float(line.get("y")) - float(line.get("font-size")) / 3)

    export(app, "PNG Picture...", "Export the view as a PNG picture", "inventory.png")
    png = os.path.join(t.work, "inventory.png")
    a11y.wait_for(lambda: os.path.exists(png) and os.path.getsize(png) > 0, "inventory.png", 20)
    export(app, "PDF Document...", "Export the view as a PDF document", "inventory.pdf")
    pdf = os.path.join(t.work, "inventory.pdf")
    a11y.wait_for(lambda: os.path.exists(pdf) and os.path.getsize(pdf) > 0, "inventory.pdf", 20)

    # the screen's drawing and the PDF's page beside each other, at the same size
    page = os.path.join(t.work, "page")
    subprocess.run(["pdftoppm", "-png", "-r", "72", "-singlefile", pdf, page], check=True)
    subprocess.run(["convert", png, page + ".png", "+append", os.path.join(t.shots, "pdf_beside_sketch.png")],
                   check=True)

    # the name's width to a tenth of a point, against the screen's, whose letters are snapped
    # to whole pixels (half of one is allowed); a reader of the SVG that does not fit its
    # lines to their lengths draws the letters at their own widths, a little wider
    screen = GdkPixbuf.Pixbuf.new_from_file(png)
    on_screen = name_width(screen, 1, middle)
    fine = os.path.join(t.work, "fine")
    subprocess.run(["pdftoppm", "-png", "-r", "720", "-singlefile", pdf, fine], check=True)
    pictures = (("PDF", GdkPixbuf.Pixbuf.new_from_file(fine + ".png"), 0.83),
                ("SVG", GdkPixbuf.Pixbuf.new_from_file_at_scale(svg, screen.get_width() * 10,
                                                                screen.get_height() * 10, True), 0.86))
    for kind, picture, high in pictures:
        share = name_width(picture, 10, middle) / on_screen
        if not 0.8 - 0.5 / on_screen <= share <= high:
            raise a11y.Failure(f"the {kind}'s {NAME} is {share:.3f} of its width on the screen ({on_screen:g}), "
                               "not four fifths")


if __name__ == "__main__":
    a11y.run(test)
