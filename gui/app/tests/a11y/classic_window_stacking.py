"""Classic output windows stacked as they are brought forward, with the real mouse and
keys: after two runs and a click on a stock, Graph and Table from the analysis palette each
open a window over the model window; Ctrl+Tab brings the other output forward (it takes
the keyboard focus and is drawn over the one left), and a second Ctrl+Tab brings the first
back."""
import os
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import (STOCK, exit_cleanly, palette_of, sketch_pane, start_with_two_runs, tool_point,
                            window_menu_labels)


def container_of(pane):
    """The container of the classic windows: the first ancestor of the sketch PANE at the
    main window's left edge."""
    node = pane.parent
    while node.extents()[0] != 0:
        node = node.parent
    return node


def wrappers(container, pane):
    """The output windows' frames, by their left edge: the container's shown children that
    do not hold the sketch."""
    sx, sy, sw, sh = pane.extents()

    def holds_sketch(x, y, w, h):
        return x <= sx and y <= sy and x + w >= sx + sw and y + h >= sy + sh
    return {node.extents()[0]: node for node in container.children()
            if node.role == "panel" and node.showing and not holds_sketch(*node.extents())}


def in_front(container, pane):
    """The left edge of the output window that holds the keyboard focus."""
    for x, node in wrappers(container, pane).items():
        if node.focused or any(child.focused for child in node.walk()):
            return x
    return None


def test(t):
    app = start_with_two_runs(t)
    pane = sketch_pane(app)
    x0, y0, _, _ = pane.extents()
    click_at(x0 + STOCK[0], y0 + STOCK[1])
    palette = palette_of(app)
    points = {name: tool_point(app, palette, name) for name in ("Graph", "Table")}
    model_window = [label for label in window_menu_labels(app) if "model.mdl" in label][0]
    for name in ("Graph", "Table"):
        app.menu("Window", model_window)
        before = len(window_menu_labels(app))
        click_at(*points[name])
        a11y.wait_for(lambda: len(window_menu_labels(app)) > before, f"the window of {name}", 15)
        time.sleep(1)
    container = container_of(pane)
    outputs = sorted(wrappers(container, pane))
    if len(outputs) != 2:
        raise a11y.Failure(f"two output windows expected, the bus shows frames at {outputs!r}")
    graph, table = outputs  # the cascade puts the later one further right
    a11y.wait_for(lambda: in_front(container, pane) == table, "the table window in front", 10)
    t.screenshot("table_in_front")
    app.key("ctrl+Tab")
    a11y.wait_for(lambda: in_front(container, pane) == graph, "Ctrl+Tab to bring the graph forward", 10)
    time.sleep(1)
    t.screenshot("graph_in_front")
    app.key("ctrl+Tab")
    a11y.wait_for(lambda: in_front(container, pane) == table, "Ctrl+Tab to bring the table back", 10)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
