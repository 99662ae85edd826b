"""The graph's cross-hair reads the curve, in a fresh pelgor with a settings file on disk:
after a run (Ctrl+R), the Graph tool's key (Ctrl+1) opens the graph of Inventory; with the
pointer well below the curve, between two of its points, the read-out's marker sits on the
curve at the pointer's time, and no cursor line runs at the pointer's height. The
screenshot is crosshair.png."""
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

    # the curve falls from 100 towards 80 over 52 weeks: its blue pixels give the plot's
    # width, and a column a tenth of the way in holds the curve where it falls steeply
    def curve_found():
        shot = t.screenshot("graph")
        grid = pixels(shot, PLACE[0], PLACE[1], SIZE[0], SIZE[1])
        found = [(x, y) for y, row in enumerate(grid) for x, p in enumerate(row) if is_curve(p)]
        # the legend's sample line lies below the plot: the curve is the longer run above
        plot = [(x, y) for x, y in found if y < SIZE[1] * 0.8]
        return plot if len(plot) > 200 else None
    curve = a11y.wait_for(curve_found, "the curve drawn", timeout=20)
    left, right = min(x for x, _ in curve), max(x for x, _ in curve)
    column = left + (right - left) // 9
    curve_y = min(y for x, y in curve if x == column)
    pointer = (PLACE[0] + column, PLACE[1] + curve_y + 120)
    move_pointer(pointer[0] - 3, pointer[1])
    move_pointer(*pointer)

    def marker_on_curve():
        shot = t.screenshot("crosshair")
        grid = pixels(shot, PLACE[0], PLACE[1], SIZE[0], SIZE[1])
        # no dashed line at the pointer's height, away from the pointer itself
        row = grid[curve_y + 120]
        across = sum(1 for x in range(left + 30, right - 30) if abs(x - column) > 20 and is_black(row[x]))
        # the marker's two arms at its upper right and lower left corners, 12 pixels out
        arms = sum(1 for dx in range(5, 13) for sign in (1, -1) for dy in (-1, 0, 1)
                   if is_black(grid[curve_y - 12 * sign + dy][column + dx * sign]))
        return (across, arms) if across < 5 and arms >= 4 else None
    try:
        a11y.wait_for(marker_on_curve, "the read-out's marker on the curve at the pointer's time", timeout=10)
    except a11y.Failure:
        raise a11y.Failure(f"the cross-hair does not read the curve at x {column}, y {curve_y} of the graph window "
                           f"(pointer 120 pixels below it): see crosshair.png")


if __name__ == "__main__":
    a11y.run(test)
