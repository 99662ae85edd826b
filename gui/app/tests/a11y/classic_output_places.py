"""Where classic output windows open, after a run, in a fresh classic pelgor: Graph and
Table from the analysis palette open over the model window's drawing area, not over its
tool bars or palettes, each one stepped right and down from the last so that the last one's
title bar stays in sight; a Table closed and run again opens where it stood."""
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import STOCK, exit_cleanly, palette_of, sketch_pane, start_after_a_run, tool_point
from classic_window_stacking import container_of, wrappers

TITLE_BAR = 15  # an output window's drawn title bar


def test(t):
    app, _, _ = start_after_a_run(t)
    pane = sketch_pane(app)
    sx, sy, sw, sh = pane.extents()
    click_at(sx + STOCK[0], sy + STOCK[1])
    palette = palette_of(app)
    points = {name: tool_point(app, palette, name) for name in ("Graph", "Table")}
    container = container_of(pane)
    places = {}
    for name in ("Graph", "Table"):
        before = set(wrappers(container, pane))
        click_at(*points[name])
        a11y.wait_for(lambda: set(wrappers(container, pane)) - before, f"the window of {name}", 15)
        [places[name]] = [node.extents() for x, node in wrappers(container, pane).items() if x not in before]
    time.sleep(0.5)
    t.screenshot("classic_outputs_placed")
    px = palette.extents()[0]
    for name, (x, y, w, h) in places.items():
        if x < sx or y < sy or x >= px:
            raise a11y.Failure(f"the {name} window at {(x, y, w, h)} is not over the drawing area {(sx, sy, sw, sh)}, "
                               f"left of the palette at x {px}")
    graph, table = places["Graph"], places["Table"]
    if not (table[0] > graph[0] and table[1] >= graph[1] + TITLE_BAR):
        raise a11y.Failure(f"the Table window at {table} hides the title bar of the Graph window at {graph}")

    # the Table window in front closed with Ctrl+W; the tool's next table stands there again
    app.key("ctrl+w")
    a11y.wait_for(lambda: len(wrappers(container, pane)) == 1, "Ctrl+W to close the Table window", 10)
    click_at(*points["Table"])
    a11y.wait_for(lambda: len(wrappers(container, pane)) == 2, "the Table window again", 15)
    again = [node.extents() for x, node in wrappers(container, pane).items() if x != graph[0]]
    if again != [table]:
        raise a11y.Failure(f"the Table window opened again at {again}, not where it stood: {table}")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
