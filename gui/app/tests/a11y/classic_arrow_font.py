"""The arrow dialog's Font button in the classic windows, with the real mouse: a right
click on an arrow opens its dialog, Font... opens the engine's font dialog on the arrow's
label font, Italic and OK there and OK in the arrow dialog give the arrow an italic font of
its own, which Ctrl+S writes into the arrow's line. Before that, a click that selects the
note, whose text colour is its own, shows that colour in the style bar below the sketch, and
a click on empty space gives the bar the view's colour back. The sketch and its bar are
drawn, not on the bus: the arrow and the note are clicked where the fixture draws them
(zoom 100, not scrolled), and the bar is read from screenshot pixels."""
import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import exit_cleanly, save_with_keys, sketch_key, sketch_pane, start_on_two_stocks
from screen_pixels import pixels

ARROW = (476, 317)  # the handle of the arrow from transfer fraction to transfer, between its ends
NOTE = (680, 390)
BAR_HEIGHT = 30  # what lies below the sketch and holds the style bar
NOTE_RED, VIEW_GREEN = (192, 0, 0), (0, 64, 0)  # the note's own text colour, the view's


def arrow_font(path):
    """The font field of the arrow from object 12 to object 4 in the saved model."""
    with open(path, encoding="utf-8") as saved:
        for line in saved:
            fields = line.strip().split(",")
            if fields[0] == "1" and fields[2:4] == ["12", "4"]:
                return next((f for f in fields if f.count("|") == 3), "")
    return None


def bar_colours(t, app, shot):
    """Which of the note's and the view's text colours the style bar below the sketch shows."""
    x, y, width, height = sketch_pane(app).extents()
    rows = pixels(t.screenshot(shot), x, y + height, width, BAR_HEIGHT)
    seen = {p for row in rows for p in row}
    return NOTE_RED in seen, VIEW_GREEN in seen


def expect_bar(t, app, shot, own, what):
    """Waits until the style bar shows the note's own text colour (OWN) or the view's."""
    a11y.wait_for(lambda: bar_colours(t, app, shot) == (own, not own), what, 10)


def test(t):
    model, app = start_on_two_stocks(t)
    x0, y0, width, height = sketch_pane(app).extents()
    sketch_key(app, "2")  # the Move tool finds arrows under the mouse

    expect_bar(t, app, "classic_style_bar_view", False, "the style bar to show the view's text colour")
    click_at(x0 + NOTE[0], y0 + NOTE[1])
    expect_bar(t, app, "classic_style_bar_note", True, "the style bar to show the note's own text colour")
    click_at(x0 + width - 150, y0 + height - 100)  # empty space
    expect_bar(t, app, "classic_style_bar_back", False, "the style bar to give the view's text colour back")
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
