"""The classic Delete tool on arrows, with the real mouse, in a fresh classic pelgor: an
arrow drawn with the Arrow tool from cause to Stock is saved with the model, which holds
one from cause to effect as well; the Delete tool chosen on the palette takes the first
one by a click on the middle point that bends it and the second one by a click on its
head, and the model saved again holds neither. The sketch and its
palette are drawn, not on the accessibility bus: they are clicked at the points the
fixture places them (zoom 100, not scrolled)."""
import os
import shutil
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import CLASSIC, save_with_keys, sketch_pane

CAUSE, STOCK = (150, 400), (400, 200)
TO_STOCK, TO_EFFECT = ("2", "1"), ("2", "3")  # the arrows by the object numbers of their ends
EFFECT_HEAD = (416, 400)  # inside the head of the arrow to effect, just left of the word
PALETTE_ENTRY = 64        # the width of a palette entry, as the palette draws it
ARROW_ENTRY, DELETE_ENTRY, LOCK_ENTRY = 4, 8, 0


def arrow_lines(path):
    """The lines of the model file at PATH that record arrows (kind 1) on the sketch."""
    with open(path, encoding="utf-8", errors="replace") as model:
        sketch = model.read().split("*Mouse", 1)[1].split("///---", 1)[0]
    return [line for line in sketch.splitlines() if line.startswith("1,")]


def arrows_in(path):
    """The arrows the model file at PATH records, as the object numbers of their ends."""
    return [tuple(line.split(",")[2:4]) for line in arrow_lines(path)]


def middle_point_of(path, arrow):
    """The point that bends the arrow ARROW, as the model file at PATH records it."""
    for line in arrow_lines(path):
        if tuple(line.split(",")[2:4]) == arrow:
            x, y = line.rsplit("(", 1)[1].split(")")[0].split(",")
            return int(x), int(y)
    raise a11y.Failure(f"no arrow {arrow} in the model file")


def test(t):
    model = os.path.join(t.work, "delete.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_mouse_e2e.mdl"), model)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="delete.mdl")
    x0, y0, _, _ = sketch_pane(app).extents()

    def palette(entry):
        click_at(x0 + 2 + entry * PALETTE_ENTRY + PALETTE_ENTRY // 2, y0 - 14)

    def save():
        palette(LOCK_ENTRY)
        app.activate(app.main)
        save_with_keys(app, model)

    palette(ARROW_ENTRY)
    click_at(x0 + CAUSE[0], y0 + CAUSE[1])
    click_at(x0 + STOCK[0], y0 + STOCK[1])
    save()
    drawn = arrows_in(model)
    if sorted(drawn) != sorted([TO_STOCK, TO_EFFECT]):
        raise a11y.Failure(f"the saved model holds the arrows {drawn!r}, not cause to Stock and to effect")
    t.screenshot("classic_arrows_to_delete")

    palette(DELETE_ENTRY)
    mx, my = middle_point_of(model, TO_STOCK)
    click_at(x0 + mx, y0 + my)
    click_at(x0 + EFFECT_HEAD[0], y0 + EFFECT_HEAD[1])
    time.sleep(1)
    t.screenshot("classic_arrows_deleted")
    save()
    left = arrows_in(model)
    if left:
        raise a11y.Failure(f"clicks of the Delete tool on the arrows' middle point and head left {left!r}")
    if app.exit_answering_no() != 0:
        raise a11y.Failure("pelgor did not end cleanly")


if __name__ == "__main__":
    a11y.run(test)
