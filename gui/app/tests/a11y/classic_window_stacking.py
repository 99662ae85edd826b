"""Classic output windows stacked as they are brought forward, with the real mouse and
keys: after two runs and a click on a stock, Graph and Table from the analysis palette each
open a window over the model window; Ctrl+Tab brings the other output forward (it takes
the keyboard focus and is drawn over the one left), and a second Ctrl+Tab brings the first
back. With Window > Keep Models Behind unticked, the menu bar follows the window shown in
front: a click on the sketch brings the model window over the outputs with its menus; Window > Show
Model Windows hides the outputs and the bar keeps the model's menus; the Graph tool run
again shows its hidden window in front with an output's menus, and so does the hidden
table chosen from the Window menu, which lists the model window throughout."""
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
    menus_follow_the_shown_window(t, app, container, pane, points, model_window)
    exit_cleanly(app)


def bar_serves(app):
    """Whose menus the bar holds: "model" (a model window's Layout menu at position 3, and
    File > Print Setup...) or "output" (the output layer's Model menu there, and File >
    Output Print Setup...)."""
    third = [m.name for m in app.main.find_all(("menu",)) if m.parent.role == "menu bar"][3]
    setup = [item.name for item in app.open_menu("File", "Exit").parent.children() if "Print Setup" in item.name]
    app.close_menus()
    if third == "Layout" and setup == ["Print Setup..."]:
        return "model"
    if third == "Model" and setup == ["Output Print Setup..."]:
        return "output"
    return f"a mix: {third} with {setup}"


def expect(app, container, pane, serves, shown, what):
    """The output windows SHOWN (left edges) are on the screen and the bar serves SERVES
    after WHAT; the Window menu still lists the model window."""
    a11y.wait_for(lambda: sorted(wrappers(container, pane)) == sorted(shown), f"the outputs {shown} on the screen after {what}", 10)
    a11y.wait_for(lambda: bar_serves(app) == serves, f"the bar to hold the {serves}'s menus after {what}", 10)
    if not any("model.mdl" in label for label in window_menu_labels(app)):
        raise a11y.Failure(f"after {what} the Window menu does not list the model window: {window_menu_labels(app)!r}")


def menus_follow_the_shown_window(t, app, container, pane, points, model_window):
    graph, table = sorted(wrappers(container, pane))
    app.menu("Window", "Keep Models Behind")
    x0, y0, width, height = pane.extents()
    click_at(x0 + width - 80, y0 + height - 80)
    # the model window comes in front of the outputs, which it covers
    expect(app, container, pane, "model", [], "a click on the sketch")
    t.screenshot("model_in_front")
    app.menu("Window", "Show Model Windows")
    expect(app, container, pane, "model", [], "Show Model Windows")
    # the graph tool runs into its window again, which comes back in front
    click_at(*points["Graph"])
    expect(app, container, pane, "output", [graph], "the Graph tool run again")
    a11y.wait_for(lambda: in_front(container, pane) == graph, "the graph in front", 10)
    t.screenshot("graph_shown_again")
    app.menu("Window", "Show Model Windows")
    expect(app, container, pane, "model", [], "Show Model Windows again")
    app.menu("Window", "Table")
    expect(app, container, pane, "output", [table], "the table chosen from the Window menu")
    a11y.wait_for(lambda: in_front(container, pane) == table, "the table in front", 10)
    t.screenshot("table_shown_again")


if __name__ == "__main__":
    a11y.run(test)
