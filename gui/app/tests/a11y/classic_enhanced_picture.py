"""An enhanced picture of the sketch fills its whole box, in the classic windows of a fresh
pelgor: the red 8 x 8 picture of a kind-32 object whose box is 80 x 80 pixels at zoom 100
shows as a red square of that size, its edges blending (before, the picture's page was cut to whole points and
filled about 81 % of it)."""
import os
import subprocess

import pelgor_a11y as a11y
from classic_picture_copy import PICTURE, write_model
from classic_screen import CLASSIC, exit_cleanly, in_front, sketch_pane

BOX = 80  # the object's half sizes are 40 and 40


def red_extent(path, x, y, width, height):
    """The width and height of what is red (at least half way from white) in the part of
    the screenshot PATH."""
    result = subprocess.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-fx",
                             "r>0.8 && g<0.6 && b<0.6", "-format", "%@", "info:"],
                            capture_output=True, text=True, check=True)
    size = result.stdout.strip().split("+")[0]
    return tuple(int(n) for n in size.split("x"))


def test(t):
    model = write_model(t.work)
    with open(model, encoding="utf-8") as text:
        lines = text.read().replace("\n31,1,pics0000.met,", "\n32,1,pics0000.met,")
    with open(model, "w", encoding="utf-8") as text:
        text.write(lines)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="pics.mdl")
    in_front(app, "pics.mdl")
    x0, y0, _, _ = sketch_pane(app).extents()
    left, top = x0 + PICTURE[0] - BOX // 2, y0 + PICTURE[1] - BOX // 2

    margin = 20

    def extent():
        shot = t.screenshot("classic_enhanced_picture")
        return red_extent(shot, left - margin, top - margin, BOX + 2 * margin, BOX + 2 * margin)
    # the edges of the scaled pixels blend with the background: a pixel either way counts
    a11y.wait_for(lambda: min(extent()) >= BOX - 2 and max(extent()) <= BOX + 2,
                  f"the picture to fill its {BOX} x {BOX} box", 15)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
