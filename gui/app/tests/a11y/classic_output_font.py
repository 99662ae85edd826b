"""The output text font of the classic options dialog, with the real controls: Tools >
Preferences..., the "Output text" button and its font dialog's size 24 and Bold give the
button the font as words, the settings file the new record, and the next windows of the
Document and Table tools text drawn larger than before; after a restart on the same settings file the
button and the Document window still show it. The text window is drawn, not on the bus (it is found as the
focused panel):
its text height is read from screenshot pixels."""
import os
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import STOCK, in_front, palette_of, sketch_pane, start_after_a_run, tool_point, window_menu_labels
from screen_pixels import pixels

NEW_SIZE = "24"


def tallest_text_run(t, window, shot):
    """The height in pixels of the tallest band of rows holding dark pixels in WINDOW's
    picture, below its drawn title bar."""
    x, y, width, height = window.extents()
    rows = pixels(t.screenshot(shot), x, y + 20, width, height - 20)
    tallest = run = 0
    for row in rows:
        run = run + 1 if any(max(p) < 100 for p in row[4:-20]) else 0
        tallest = max(tallest, run)
    return tallest


def tool_text_height(t, app, model_window, tool, shot):
    """Runs the TOOL (Document or Table) on the stock from the palette into a fresh window
    and gives the height of its text."""
    # the windows of earlier runs go first: the sketch and its palette are then in the open
    for label in [label for label in window_menu_labels(app) if label.endswith(("Document", "Table"))]:
        app.menu("Window", label)
        app.key("ctrl+w")
        a11y.wait_for(lambda: label not in window_menu_labels(app), f"the window {label} to close", 10)
    app.menu("Window", model_window)
    x0, y0, _, _ = sketch_pane(app).extents()
    click_at(x0 + STOCK[0], y0 + STOCK[1])
    point = tool_point(app, palette_of(app), tool)
    click_at(*point)
    a11y.wait_for(lambda: any(label.endswith(tool) for label in window_menu_labels(app)),
                  f"the {tool} window in the Window menu", 15)
    time.sleep(1)
    if app.find_window("Error"):
        raise a11y.Failure(f"the {tool} tool ended in an error")
    # the output window is drawn inside the main window, and has the focus
    window = app.main.wait(("panel",), what=f"the {tool} window", where=lambda n: n.focused)
    return tallest_text_run(t, window, shot)


def output_button(options):
    return options.wait(("push button", "button"), what="the Output text button",
                        where=lambda n: (n.name or "").startswith("Output text"))


def expect_readable(button, what):
    label = button.name or ""
    if "|" in label or not label.endswith(f" {NEW_SIZE} Bold"):
        raise a11y.Failure(f"{what} the Output text button reads {label!r}")


def test(t):
    app, _, _ = start_after_a_run(t)  # the Table tool shows the run
    model = os.path.join(t.work, "model.mdl")
    model_window = next(label for label in window_menu_labels(app) if "model.mdl" in label)
    before = tool_text_height(t, app, model_window, "Document", "classic_output_font_before")
    table_before = tool_text_height(t, app, model_window, "Table", "classic_output_font_table_before")

    app.menu("Window", model_window)
    app.menu("Tools", "Preferences...")
    options = app.window("Options")
    button = output_button(options)
    if "|" in (button.name or ""):
        raise a11y.Failure(f"the Output text button shows a raw record: {button.name!r}")
    button.click()
    font = app.window("Font")
    font.field("Size:").set_text(NEW_SIZE)
    bold = font.check_box("Bold")
    if not bold.checked:
        bold.click()
    font.button("OK").click()
    app.window_gone(font)
    expect_readable(output_button(options), "after the font dialog")
    t.screenshot("classic_output_font_options")
    options.button("OK").click()
    app.window_gone(options)
    stored = t.read_settings().get("DefaultFont2", "")
    if f"|{NEW_SIZE}|B|" not in stored.split(",")[0]:
        raise a11y.Failure(f"after OK the settings hold DefaultFont2={stored}")

    after = tool_text_height(t, app, model_window, "Document", "classic_output_font_after")
    if after < before * 1.4:
        raise a11y.Failure(f"the Document text is {after} pixels high after the change, {before} before")
    table_after = tool_text_height(t, app, model_window, "Table", "classic_output_font_table_after")
    if table_after < table_before * 1.4:
        raise a11y.Failure(f"the Table text is {table_after} pixels high after the change, {table_before} before")
    app.exit_cleanly()

    # a restart on the same settings file keeps the font
    app = t.start_pelgor(model, title="model.mdl")
    in_front(app, "model.mdl")
    app.menu("Tools", "Preferences...")
    options = app.window("Options")
    expect_readable(output_button(options), "after a restart")
    options.button("Cancel").click()
    app.window_gone(options)
    again = tool_text_height(t, app, model_window, "Document", "classic_output_font_restart")
    if again < before * 1.4:
        raise a11y.Failure(f"after a restart the Document text is {again} pixels high, {before} before the change")
    app.exit_cleanly()


if __name__ == "__main__":
    a11y.run(test)
