"""Graph, Strip Graph and Causes Tree from the classic analysis palette, with the real
mouse, after two runs and a click on a stock: each opens its window, listed in the Window
menu (the narrow strip graph's window wide enough to show its title whole); the graph
window saves a graphics transfer file through File > Save Output As, a
picture through its save key (Ctrl+S), and puts a picture on the clipboard through Edit >
Copy."""
import os
import subprocess
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import (STOCK, exit_cleanly, palette_of, save_in_chooser, sketch_pane, start_with_two_runs,
                            text_read_whole, tool_point, window_menu_labels)
from classic_window_stacking import container_of, in_front, wrappers


def new_window_label(app, before, what):
    """The one Window menu label that is not in BEFORE, once it is there."""
    found = []

    def appeared():
        found[:] = [label for label in window_menu_labels(app) if label not in before]
        return len(found) == 1
    try:
        a11y.wait_for(appeared, f"the {what} window in the Window menu", 15)
    except a11y.Failure:
        raise a11y.Failure(f"after {what} the Window menu holds {window_menu_labels(app)!r}")
    return found[0]


def clipboard_targets():
    out = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "TARGETS"], capture_output=True,
                         text=True, timeout=10)
    return out.stdout.split()


def test(t):
    app = start_with_two_runs(t)
    x0, y0, _, _ = sketch_pane(app).extents()
    click_at(x0 + STOCK[0], y0 + STOCK[1])
    palette = palette_of(app)
    points = {name: tool_point(app, palette, name) for name in ("Graph", "Strip Graph", "Causes Tree")}
    model_window = [label for label in window_menu_labels(app) if "model.mdl" in label][0]

    before = window_menu_labels(app)
    click_at(*points["Graph"])
    graph = new_window_label(app, before, "Graph")
    time.sleep(1)
    t.screenshot("classic_graph_window")

    # the graph window in front: File > Save Output As writes a transfer file
    app.menu("Window", graph)
    app.open_menu("File", "Save Output As...").choose_item()
    saved = os.path.join(t.work, "graph.gtx")
    save_in_chooser(app, "Save the graph as", saved)
    a11y.wait_for(lambda: open(saved, "rb").read().rstrip().endswith(b"8|The End"), "the transfer file's end", 10)
    with open(saved, encoding="utf-8", errors="replace") as transfer:
        lines = transfer.read().splitlines()
    if lines[0] != "V161| - Mirelth graphics transfer format" or lines[-1] != "8|The End":
        raise a11y.Failure(f"the transfer file runs from {lines[0]!r} to {lines[-1]!r}")

    # the window's save key writes a picture, a PDF unless the name says otherwise: the
    # chooser's first file type puts ".pdf" on a bare name
    app.menu("Window", graph)
    app.key("ctrl+s")
    picture = os.path.join(t.work, "graph.pdf")
    save_in_chooser(app, "Save the graph as", os.path.join(t.work, "graph"), written=picture)
    a11y.wait_for(lambda: open(picture, "rb").read(5) == b"%PDF-", "the picture file's PDF header", 10)

    # Edit > Copy puts the drawing on the clipboard as a picture
    app.menu("Window", graph)
    app.menu("Edit", "Copy")
    try:
        a11y.wait_for(lambda: any(target.startswith("image/") for target in clipboard_targets()),
                      "a picture on the clipboard", 10)
    except a11y.Failure:
        raise a11y.Failure(f"the clipboard offers {clipboard_targets()!r}")

    for name, shot in (("Strip Graph", "classic_strip_graph_window"), ("Causes Tree", "classic_tree_window")):
        app.menu("Window", model_window)
        before = window_menu_labels(app)
        click_at(*points[name])
        new_window_label(app, before, name)
        time.sleep(1)
        if app.find_window("Error"):
            raise a11y.Failure(f"{name} ended in an error")
        path = t.screenshot(shot)
        if name == "Strip Graph":
            strip_title_read_whole(app, path)
    exit_cleanly(app)


def strip_title_read_whole(app, path):
    """The strip graph's window, in front, shows its title whole between the title bar's
    five buttons (15 pixels each, then a margin) and its maximise and close squares."""
    pane = sketch_pane(app)
    container = container_of(pane)
    front = in_front(container, pane)
    x, y, width, _ = wrappers(container, pane)[front].extents()
    left, right = 5 * 15 + 5, 2 * 15 + 6
    if not text_read_whole(path, x + left, y + 3, width - left - right, 9):
        raise a11y.Failure("the strip graph window cuts its title short")


if __name__ == "__main__":
    a11y.run(test)
