"""An x-y custom graph on the classic road: xy_levels.mdl carries the graph "levels" of the
level y against the level x, both swinging between -10 and 13, and shows it in a graph
object of its sketch. After a run the sketch's graph and the graph window that Control Panel >
Custom Graphs > Show opens both span that swing on their x axes (read from their printed
pages); the window opens beside the drawing, not over the sketch's graph, stays open and
listed after the next run, and the sketch keeps its own graph beside it, showing the new
run."""
import os
import shutil

import pelgor_a11y as a11y
from classic_screen import (exit_cleanly, in_front, print_active_window, sketch_pane, start_printing_pelgor,
                            window_listed, window_menu_labels)
from classic_toolbar import Toolbar
from classic_window_stacking import container_of, wrappers

TITLE = "levels"
# the sketch's graph object and the words of the fixture: left, top, right, bottom on the sketch
DRAWING = (100, 110, 770, 350)


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def x_ticks(pages):
    """The numbers of the printed page that stand on the graph's x axis: on the line just
    above the axis title "x" (a line of that word alone; the level x is one too, but
    without numbers above it)."""
    lines = [line.replace("\u2212", "-").split() for line in pages[0][1].splitlines() if line.strip()]
    for above, line in zip(lines, lines[1:]):
        numbers = [float(word) for word in above if word.lstrip("-").replace(".", "", 1).isdigit()]
        if line == ["x"] and numbers:
            return numbers
    raise a11y.Failure(f"no x axis on the printed page: {pages[0][1]!r}")


def check_swing(pages, what):
    """Fails unless the x ticks of the printed graph run from -10 or below to 10 or above."""
    ticks = x_ticks(pages)
    if not ticks or min(ticks) > -10 or max(ticks) < 10:
        raise a11y.Failure(f"{what}: the x axis does not span x's swing from -10 to 13: {ticks}")


def simulate(t, bar, run):
    bar.field.set_text(run)
    bar.click("simulate")
    a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, run + ".ydfx")), f"the run to write {run}.ydfx", 60)


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "xy_levels.mdl"), model)
    app, path = start_printing_pelgor(t, model, title="model.mdl")
    bar = Toolbar(t, app)
    simulate(t, bar, "first")
    pages = print_active_window(t, app, path, "sketch_first")
    check_swing(pages, "the sketch's graph")
    t.screenshot("classic_xy_graph_sketch")

    app.menu("Output Windows", "Control Panel")
    panel = app.window("Control Panel")
    panel.tab("Custom Graphs").click()
    panel.row(TITLE).click()
    pane = sketch_pane(app)
    container = container_of(pane)
    frames = {node.extents() for node in wrappers(container, pane).values()}
    panel.button("Show").click()
    a11y.wait_for(lambda: window_listed(app, TITLE), f"a graph window titled {TITLE!r}", 15)
    t.screenshot("classic_xy_graph_window")
    sx, sy, _, _ = pane.extents()
    drawing = (sx + DRAWING[0], sy + DRAWING[1], DRAWING[2] - DRAWING[0], DRAWING[3] - DRAWING[1])
    shown = [node.extents() for node in wrappers(container, pane).values() if node.extents() not in frames]
    if not shown or any(overlap(frame, drawing) for frame in shown):
        raise a11y.Failure(f"the graph window opened at {shown}, over the drawing at {drawing}")
    app.menu("Window", TITLE)
    pages = print_active_window(t, app, path, "window")
    check_swing(pages, "the graph window")

    # the sketch keeps its graph beside the window
    app.menu("Window", next(label for label in window_menu_labels(app) if label.startswith("model.mdl - ")))
    in_front(app, "model.mdl")
    pages = print_active_window(t, app, path, "sketch_shown")
    if "y : first" not in " ".join(pages[0][1].split()):
        raise a11y.Failure(f"the sketch's graph is gone after Show: {pages[0][1]!r}")

    # the next run: the window stays, and the sketch's graph shows that run
    simulate(t, bar, "second")
    a11y.wait_for(lambda: window_listed(app, TITLE), f"the graph window {TITLE!r} after the next run", 10)
    t.screenshot("classic_xy_graph_second_run")
    pages = print_active_window(t, app, path, "sketch_second")
    if "y : second" not in " ".join(pages[0][1].split()):
        raise a11y.Failure(f"the sketch's graph does not show the second run: {pages[0][1]!r}")
    check_swing(pages, "the sketch's graph after the next run")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
