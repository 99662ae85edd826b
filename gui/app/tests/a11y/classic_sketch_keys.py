"""Keys typed in the classic windows after a click on a model window's tool palette still
reach the model window's sketch: Page Down shows the model's next view and Page Up the
first again. The sketch is drawn, not on the accessibility bus: the view shown is told by
its background, and the palette is found just above the sketch's top edge."""
import os
import re
import shutil
import subprocess

import pelgor_a11y as a11y

CLASSIC = "0,1,0,0,"
FIRST_VIEW = "F0F8FF"   # the fixture's first view paints on alice blue
SECOND_VIEW = "FFFFFF"  # its second view on white
PALETTE_ENTRY = 64      # the width of a palette entry, as the palette draws it


def pixels(x, y, width, height):
    """The colours of a strip of the screen, row by row, as RRGGBB texts."""
    out = subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "-depth", "8",
                          "txt:-"], capture_output=True, text=True, check=True).stdout
    return [m.group(1).upper() for m in re.finditer(r"#([0-9A-Fa-f]{6})", out)]


def first_at(strip, colour):
    return strip.index(colour) if colour in strip else None


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    t.write_settings({"NewGui": CLASSIC})
    app = t.start_pelgor(model, title="model.mdl")
    # the sketch: its top edge down a column through its empty right part, then its left
    # edge along a row just below that
    column = 1200
    top = a11y.wait_for(lambda: first_at(pixels(column, 0, 1, 1200), FIRST_VIEW), "the first view on the screen", 15)
    left = first_at(pixels(0, top + 40, 1600, 1), FIRST_VIEW)
    if left is None:
        raise a11y.Failure("no left edge of the sketch")
    t.screenshot("classic_first_view")
    # the palette's third entry (Variable), half a palette above the sketch
    a11y.click_at(left + 2 + 2 * PALETTE_ENTRY + PALETTE_ENTRY // 2, top - 14)
    for key, colour in (("Next", SECOND_VIEW), ("Prior", FIRST_VIEW)):
        app.key(key)
        a11y.wait_for(lambda: pixels(column, top + 40, 1, 1) == [colour],
                      f"the sketch to show the view with background {colour} after {key}", 10)
        t.screenshot(f"classic_view_after_{key.lower()}")
    app.key("ctrl+q")
    status = app.wait_exit()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


if __name__ == "__main__":
    a11y.run(test)
