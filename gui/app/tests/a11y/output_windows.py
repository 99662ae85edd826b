"""Output windows a modeller reads, in a fresh pelgor with its settings file on disk: after a
run, Graph, Table and a second Graph open inside the sketch (none over the menu or tool
bars) and none over another, the table beside the first graph; the table's columns are as
wide as their numbers, so several show; the Window menu lists the three windows newest
first and brings the one chosen to the front; closing the model closes its windows but the
one kept open; a model kept with an error shows its message window, which closes with that
model."""
import os
import shutil
import subprocess

import pelgor_a11y as a11y
from a11y_nodes import click_at, run_xdotool

# the fixture's words at sketch positions
WATER_IN_TANK = (300, 220)
GRAPH_KEY, TABLE_KEY = "ctrl+1", "ctrl+8"  # the first and the eighth analysis tool

BROKEN = """{UTF-8}
b = a + * 2
\t~\tperson
\t~\t\t|

a = 1 ~ person ~|
INITIAL TIME = 0 ~ Year ~|
FINAL TIME = 10 ~ Year ~|
TIME STEP = 1 ~ Year ~|
SAVEPER = TIME STEP ~ Year ~|
"""


def sketch(app):
    # waited for: the main window's tree can be rebuilt a moment after a window closes
    return app.main.wait(("scroll pane",), what="the sketch's scroll pane").wait(("panel",), what="the sketch")


def click_word(app, at):
    left, top, _, _ = sketch(app).extents()
    click_at(left + at[0], top + at[1])


def tool_window(app, key, title):
    app.key(key, window=app.main)
    return app.window(title, timeout=30)


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def find_variable(app, name):
    """Makes NAME the workbench variable through Edit > Find Variable (Ctrl+F), for a word
    that lies under windows."""
    app.key("ctrl+f", window=app.main)
    picker = app.window("Find Variable...")
    picker.field("Name contains").set_text(name)
    app.key("Return")
    app.window_gone(picker)


def expect_in_sketch_and_apart(app, windows, whole=False):
    """Each of WINDOWS opened with its corner inside the sketch (WHOLE: all of it) and
    none over another."""
    sx, sy, sw, sh = sketch(app).extents()
    frames = {w.name: w.extents() for w in windows}
    for name, (x, y, w, h) in frames.items():
        inside = (sx <= x and x + w <= sx + sw and sy <= y and y + h <= sy + sh) if whole else \
            (sx <= x < sx + sw and sy <= y < sy + sh)
        if not inside:
            raise a11y.Failure(f"{name} opened at {(x, y, w, h)}, not inside the sketch at {(sx, sy, sw, sh)}")
    names = list(frames)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            if overlap(frames[a], frames[b]):
                raise a11y.Failure(f"{b} opened over {a}: {frames[b]} and {frames[a]}")


def visible_numbers(t, table):
    """How many numbers the table's first data row shows: the dark runs along a strip of
    it, a digit's gap apart at most within one number."""
    # the grid's cells: of the panels of its scroll pane (the grid, its corner, its row and
    # column labels and its cells) the one furthest right and down
    panes = table.wait(("scroll pane",), what="the table's grid").find_all(("panel",))
    grid = max(panes, key=lambda p: p.extents()[0] + p.extents()[1])
    x, y, width, _ = grid.extents()
    shot = t.screenshot("table_row")
    # one pixel row: the darkest of each column of a strip through the row's text
    row = subprocess.run(["convert", shot, "-crop", f"{width}x14+{x}+{y + 8}", "+repage", "-colorspace", "gray",
                          "-threshold", "50%", "-scale", f"{width}x1!", "-negate", "txt:-"],
                         capture_output=True, text=True, check=True).stdout
    # a grid line along the strip darkens every column a little; a digit's stroke much more
    levels = [float(line.split("(")[1].split(",")[0].rstrip(")")) for line in row.splitlines()[1:]]
    dark = [level > 255 * 0.2 for level in levels]
    runs, gap = 0, 99
    for is_dark in dark:
        if is_dark:
            if gap >= 8:
                runs += 1
            gap = 0
        else:
            gap += 1
    return runs


def window_entries(app):
    item = app.open_menu("Window", "Bring All Output Windows to Front")
    labels = [child.name for child in item.parent.children() if child.role != "separator"]
    app.close_menus()
    return labels[2:]


def active_window_name():
    return run_xdotool("getactivewindow", "getwindowname").strip()


def test(t):
    model = os.path.join(t.work, "water.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    app = t.start_pelgor(model, title="water.mdl")
    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, "Current.ydfx")), "the run", 60)

    click_word(app, WATER_IN_TANK)
    graph = tool_window(app, GRAPH_KEY, "Graph: Water in Tank")
    table = tool_window(app, TABLE_KEY, 'Table of "Water in Tank"')
    # the basin's word lies under the table now: it is found by name
    find_variable(app, "Water in Basin")
    second = tool_window(app, GRAPH_KEY, "Graph: Water in Basin")
    t.screenshot("graph_and_table")
    expect_in_sketch_and_apart(app, (graph, table, second))

    # the column widths follow the numbers (50 at every time), not 13 digits each
    shown = visible_numbers(t, table)
    if shown < 5:
        raise a11y.Failure(f"the table shows {shown} numbers of its row")

    # the Window menu: newest first; the one chosen comes to the front
    entries = window_entries(app)
    expected = ["Graph: Water in Basin", 'Table of "Water in Tank"', "Graph: Water in Tank"]
    if entries != expected:
        raise a11y.Failure(f"the Window menu lists {entries}")
    app.menu("Window", "Graph: Water in Tank")
    a11y.wait_for(lambda: active_window_name() == "Graph: Water in Tank", "the first graph in front", 15)

    # closing the model closes its windows; the second graph, kept open, stays
    app.menu("File", "Keep Window", window=second)
    app.activate(app.main)
    app.menu("File", "Close Model")
    app.window_gone(graph, timeout=20)
    app.window_gone(table, timeout=20)
    kept = app.find_window(contains="Graph: Water in Basin")
    if kept is None:
        raise a11y.Failure("the graph kept open closed with its model")
    a11y.wait_for(lambda: window_entries(app) == [kept.name], "the Window menu to list only the kept graph", 15)

    # a model kept with an error shows its message window; it goes with the model
    broken = os.path.join(t.work, "broken.mdl")
    with open(broken, "w", encoding="utf-8") as out:
        out.write(BROKEN)
    app.open_model(broken)
    question = app.window("Question", timeout=20)
    question.button("Yes").click()
    messages = app.window(contains="Messages: ", timeout=20)
    a11y.wait_for(lambda: "broken.mdl" in app.main.name, "the broken model to be kept", 20)
    app.activate(app.main)
    app.menu("File", "Close Model")
    app.window_gone(messages, timeout=20)


if __name__ == "__main__":
    a11y.run(test)
