"""The classic output windows through their real menus: after two runs and a click on a
stock, the palette's Table tool opens a table window whose Edit > Copy puts on the
clipboard the very text its File > Save Output As writes; File > Print of that table, of
the Document tool's text window and of the Graph tool's window each give one page that
shows the output, the window's header, the date and "Page 1". The table goes on showing
its rows behind the print set-up dialog and after the print, and its printed heading names
both runs as the window does, without the window's colour codes."""
import os
import shutil
import subprocess
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import (STOCK, check_printed_page, dark_pixels, exit_cleanly, palette_of, print_active_window,
                            sketch_pane, start_printing_pelgor, tool_point, wait_printed, window_menu_labels)
from classic_toolbar import Toolbar


def clipboard_text():
    """The text on the clipboard, or None while there is none."""
    out = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True)
    return out.stdout.decode("utf-8", "replace") if out.returncode == 0 else None


def run_tool(app, point, model_window, name):
    """Brings the model window forward, presses the palette button at POINT and waits for
    the tool NAME's window to join the Window menu."""
    app.menu("Window", model_window)
    before = set(window_menu_labels(app))
    click_at(*point)
    a11y.wait_for(lambda: set(window_menu_labels(app)) - before, f"the {name} window in the Window menu", 15)
    time.sleep(1)
    if app.find_window("Error"):
        raise a11y.Failure(f"the {name} tool ended in an error")


def save_output(t, app, path):
    """File > Save Output As... of the table window in front, into PATH."""
    app.open_menu("File", "Save Output As...").choose_item()
    chooser = app.window(contains="Save the table")
    app.key("ctrl+a")
    app.type(path)
    app.key("Return")
    app.window_gone(chooser)
    a11y.wait_for(lambda: os.path.exists(path), f"{path} to be written", 15)


def table_client(app):
    """The table window's drawing area: the scroll pane that is not the sketch."""
    sketch = sketch_pane(app)
    for pane in app.main.find_all(("scroll pane",)):
        if pane != sketch:
            inner = pane.find(("panel",))
            return (inner or pane).extents()
    raise a11y.Failure("no table window beside the sketch")


def check_rows_drawn(t, app, shot, right=None):
    """Fails unless the table's label column, left of RIGHT on the screen, shows its rows in
    the screenshot SHOT."""
    x, y, width, height = table_client(app)
    width = min(width, (right or x + width) - x, 120)
    if dark_pixels(t.screenshot(shot), x, y, width, min(height, 60)) < 40:
        raise a11y.Failure(f"{shot}: the table shows no rows")


def print_table(t, app, path):
    """File > Print of the table in front, its rows looked at while the print set-up dialog
    stands over it and after the print; the printed pages."""
    if os.path.exists(path):
        os.remove(path)
    app.open_menu("File", "Print...").click()
    setup = app.window("Print Setup")
    time.sleep(1)
    check_rows_drawn(t, app, "table_behind_setup", setup.extents()[0])
    setup.button("OK").click()
    app.window_gone(setup)
    pages = wait_printed(t, path, "table_print")
    time.sleep(1)
    check_rows_drawn(t, app, "table_after_print")
    return pages


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    app, path = start_printing_pelgor(t, model, title="model.mdl")
    bar = Toolbar(t, app)
    for run in ("second", "first"):
        bar.field.set_text(run)
        bar.click("simulate")
        a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, run + ".ydfx")), f"the run to write {run}", 60)
    x0, y0, _, _ = sketch_pane(app).extents()
    click_at(x0 + STOCK[0], y0 + STOCK[1])
    palette = palette_of(app)
    points = {name: tool_point(app, palette, name) for name in ("Graph", "Document", "Table")}
    model_window = next(label for label in window_menu_labels(app) if "model.mdl" in label)

    # the table: Edit > Copy gives the file's text, byte for byte
    run_tool(app, points["Table"], model_window, "Table")
    t.screenshot("classic_output_table")
    subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], check=True)
    item = app.open_menu("Edit", "Copy")
    if not item.enabled:
        raise a11y.Failure("Edit > Copy is greyed in the table window")
    item.click()
    a11y.wait_for(lambda: clipboard_text(), "the table on the clipboard", 10)
    copied = clipboard_text()
    saved = os.path.join(t.work, "table.txt")
    save_output(t, app, saved)
    with open(saved, encoding="utf-8") as text:
        written = text.read()
    if copied.replace("\r\n", "\n") != written:
        raise a11y.Failure(f"the clipboard holds {copied!r}, the saved table {written!r}")
    if "Water in Tank" not in written:
        raise a11y.Failure(f"the saved table does not show the stock: {written!r}")

    pages = print_table(t, app, path)
    check_printed_page(t, pages, "classic_table_printed_page", ("Water in Tank", "first", "second"))
    if "\\" in pages[0][1]:
        raise a11y.Failure(f"the printed table shows the window's colour codes: {pages[0][1]!r}")

    run_tool(app, points["Document"], model_window, "Document")
    pages = print_active_window(t, app, path, "document_print")
    check_printed_page(t, pages, "classic_document_printed_page", ("Water in Tank", "Document"))

    run_tool(app, points["Graph"], model_window, "Graph")
    pages = print_active_window(t, app, path, "graph_print")
    check_printed_page(t, pages, "classic_graph_printed_page", ("Water in Tank",))
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
