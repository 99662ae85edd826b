"""The classic output windows through their real menus: after a run and a click on a stock,
the palette's Table tool opens a table window whose Edit > Copy puts on the clipboard the
very text its File > Save Output As writes; File > Print of that table, of the Document
tool's text window and of the Graph tool's window each give one page that shows the
output, the window's header, the date and "Page 1"."""
import os
import subprocess
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import (STOCK, check_printed_page, exit_cleanly, palette_of, print_active_window, sketch_pane,
                            start_printing_with_run, tool_point, window_menu_labels)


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


def test(t):
    app, path = start_printing_with_run(t, "gui_two_stocks.mdl")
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

    pages = print_active_window(t, app, path, "table_print")
    check_printed_page(t, pages, "classic_table_printed_page", ("Water in Tank", "first"))

    run_tool(app, points["Document"], model_window, "Document")
    pages = print_active_window(t, app, path, "document_print")
    check_printed_page(t, pages, "classic_document_printed_page", ("Water in Tank", "Document"))

    run_tool(app, points["Graph"], model_window, "Graph")
    pages = print_active_window(t, app, path, "graph_print")
    check_printed_page(t, pages, "classic_graph_printed_page", ("Water in Tank",))
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
