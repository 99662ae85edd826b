"""The arrow dialog's Font button in the classic windows, with the real mouse: a right
click on an arrow opens its dialog, Font... opens the engine's font dialog on the arrow's
label font, Italic and OK there and OK in the arrow dialog give the arrow an italic font of
its own, which Ctrl+S writes into the arrow's line. The sketch is drawn, not on the bus: the
arrow is clicked where the fixture draws it (zoom 100, not scrolled)."""
import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import exit_cleanly, save_with_keys, sketch_key, sketch_pane, start_on_two_stocks

ARROW = (476, 317)  # the handle of the arrow from transfer fraction to transfer, between its ends


def arrow_font(path):
    """The font field of the arrow from object 12 to object 4 in the saved model."""
    with open(path, encoding="utf-8") as saved:
        for line in saved:
            fields = line.strip().split(",")
            if fields[0] == "1" and fields[2:4] == ["12", "4"]:
                return next((f for f in fields if f.count("|") == 3), "")
    return None


def test(t):
    model, app = start_on_two_stocks(t)
    x0, y0, _, _ = sketch_pane(app).extents()
    sketch_key(app, "2")  # the Move tool finds arrows under the mouse
    click_at(x0 + ARROW[0], y0 + ARROW[1], button=3)
    arrow = app.window("Arrow")
    font_button = arrow.button("Font...")
    if not font_button.enabled:
        raise a11y.Failure("the arrow dialog's Font button is greyed")
    font_button.click()
    font = app.window("Font")
    italic = font.check_box("Italic")
    if italic.checked:
        raise a11y.Failure("the arrow's label font is italic already")
    italic.click()
    t.screenshot("classic_arrow_font_dialog")
    font.button("OK").click()
    app.window_gone(font)
    arrow.button("OK").click()
    app.window_gone(arrow)
    save_with_keys(app, model)
    written = arrow_font(model)
    if not written or "I" not in written.split("|")[2]:
        raise a11y.Failure(f"the arrow's line has no italic font of its own: {written!r}")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
