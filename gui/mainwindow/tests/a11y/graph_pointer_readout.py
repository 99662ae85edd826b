"""The graph's pointer feedback, in a fresh pelgor with a settings file on disk: after a run
(Ctrl+R), the Graph tool's key (Ctrl+1) opens the graph of Inventory; with the pointer on
the curve between two of its points, the cursor lines cross at the pointer and the dashed
line at its height runs across the plot (each axis's box shows the value there). The
screenshot is crosshair_on_curve.png."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import move_pointer, run_xdotool
from screen_pixels import is_black, is_curve, pixels

GRAPH = "Graph: Inventory"
PLACE, SIZE = (100, 100), (900, 600)


def test(t):
    model = os.path.join(t.work, "inventory.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), model)
    app = t.start_pelgor(model, title="inventory.mdl")
    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, "Current.ydfx")), "the run", timeout=30)
    app.key("ctrl+1", window=app.main)
    app.window(GRAPH, timeout=30)
    window = run_xdotool("search", "--onlyvisible", "--name", f"^{GRAPH}$").split()[0]
    run_xdotool("windowsize", "--sync", window, str(SIZE[0]), str(SIZE[1]))
    run_xdotool("windowmove", "--sync", window, str(PLACE[0]), str(PLACE[1]))
    move_pointer(1500, 1100)

    # the curve's blue pixels give the plot's width; the legend's sample line lies below
    def curve_found():
        grid = pixels(t.screenshot("graph"), PLACE[0], PLACE[1], SIZE[0], SIZE[1])
        plot = [(x, y) for y, row in enumerate(grid) for x, p in enumerate(row) if is_curve(p) and y < SIZE[1] * 0.8]
        return plot if len(plot) > 200 else None
    curve = a11y.wait_for(curve_found, "the curve drawn", timeout=20)
    left, right = min(x for x, _ in curve), max(x for x, _ in curve)
    column = left + (right - left) // 9
    curve_y = min(y for x, y in curve if x == column)

    def line_at_the_pointer():
        # a motion the window may have missed while it settled is made again each look
        move_pointer(PLACE[0] + column - 3, PLACE[1] + curve_y)
        move_pointer(PLACE[0] + column, PLACE[1] + curve_y)
        grid = pixels(t.screenshot("crosshair_on_curve"), PLACE[0], PLACE[1], SIZE[0], SIZE[1])
        # the dashed line at the pointer's height, away from the pointer itself
        rows = [grid[curve_y + dy] for dy in (-1, 0, 1)]
        across = max(sum(1 for x in range(left + 30, right - 30) if abs(x - column) > 20 and is_black(row[x]))
                     for row in rows)
        return across if across > (right - left) // 6 else None
    try:
        a11y.wait_for(line_at_the_pointer, "the cursor line across the plot at the pointer's height", timeout=10)
    except a11y.Failure:
        raise a11y.Failure(f"no cursor line at the pointer's height (x {column}, y {curve_y} of the graph window): "
                           "see crosshair_on_curve.png")


if __name__ == "__main__":
    a11y.run(test)
