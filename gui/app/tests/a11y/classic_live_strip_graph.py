"""A strip graph follows the classic live mode, with the real mouse: after a run and a click
on the stock, Live, then Strip Graph on the analysis palette open its window; a drag of a
slider simulates again, and the strip graph shows the new run: the graphics transfer file
its save key (Ctrl+S) writes differs from the one written before the drag, and the strip's
value axis, which spanned the full tank's 40 to 50, reaches down to what the tank drains
to without inflow."""
import os

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_graph_tools import new_window_label
from classic_screen import (STOCK, exit_cleanly, palette_of, save_in_chooser, sketch_pane,
                            start_after_a_run, tool_point, window_menu_labels)
from classic_sliders import INFLOW_RATE, drag, enter_live, stock_picture


def save_strip_graph(t, app, label, name):
    """The strip graph window LABEL brought forward and saved as NAME.gtx: the file's text.
    The save key goes to the window in front: while the strip graph is not yet there it
    opens no chooser, and the window is brought forward again."""
    def chooser_after_key():
        app.menu("Window", label)
        app.key("ctrl+s")
        try:
            return app.window("Save the graph as", timeout=10)
        except a11y.Failure:
            return None
    a11y.wait_for(chooser_after_key, "the strip graph's save chooser", 40, interval=0.5)
    t.screenshot(name)
    path = os.path.join(t.work, name + ".gtx")
    save_in_chooser(app, "Save the graph as", path)
    a11y.wait_for(lambda: open(path, "rb").read().rstrip().endswith(b"8|The End"), "the transfer file's end", 10)
    with open(path, encoding="utf-8", errors="replace") as transfer:
        return transfer.read()


def y_labels(transfer):
    """The numbers the transfer file writes left of the strip's plot (its frame, the first
    rectangle, from (left, top) to (right, bottom)) and not below it: its value axis."""
    lines = transfer.splitlines()
    frame = next(line for line in lines if line.startswith("2|("))
    left, bottom = int(frame[3:].split(",")[0]), int(frame.split("-(")[1].split(",")[1].rstrip(")"))
    labels = []
    for place, text in zip(lines, lines[1:]):
        if not place.startswith("1|("):
            continue
        x, y = (int(v) for v in place[3:].split(")")[0].split(","))
        if x < left - 8 and y <= bottom + 8:
            try:
                labels.append(float(text))
            except ValueError:
                pass
    return labels


def settled_stock_picture(t, app):
    """The picture of Water in Tank's word once two screenshots in a row agree on it (the
    model window brought forward has drawn it)."""
    return a11y.wait_settled(lambda: stock_picture(t, app, "live_model"),
                             "Water in Tank's word drawn in the model window in front", timeout=15, interval=0.3)


def test(t):
    app, bar, _ = start_after_a_run(t)

    # the stock becomes the variable the tools work on; in the live mode a strip graph is
    # made to follow the live runs
    x0, y0, _, _ = sketch_pane(app).extents()
    click_at(x0 + STOCK[0], y0 + STOCK[1])
    palette = palette_of(app)
    strip_point = tool_point(app, palette, "Strip Graph")
    model_window = [label for label in window_menu_labels(app) if "model.mdl" in label][0]
    enter_live(t, app, bar, INFLOW_RATE, "inflow rate")
    before = window_menu_labels(app)
    click_at(*strip_point)
    strip = new_window_label(app, before, "Strip Graph")
    first = save_strip_graph(t, app, strip, "strip_before")

    app.menu("Window", model_window)
    tank_before = settled_stock_picture(t, app)
    if min(y_labels(first), default=0) < 40:
        raise a11y.Failure(f"the strip's axis before the drag: {y_labels(first)}")
    # down to no inflow: the tank drains out of the strip's range, which grows to hold it
    drag(app, INFLOW_RATE, 30, 1)
    a11y.wait_for(lambda: stock_picture(t, app, "live_dragged") != tank_before,
                  "Water in Tank's behaviour graph to follow the drag", 30)
    # the sketch follows the runs the drag's moves make, which keep no results; the strip
    # graph follows the run the release asks for, which may still be under way: saved
    # again until it shows that run
    saves = [0, first]

    def strip_followed():
        saves[0] += 1
        saves[1] = save_strip_graph(t, app, strip, f"strip_after_{saves[0]}")
        # the tank drains from 50 to about 2.3 in 30 minutes
        return saves[1] != first and min(y_labels(saves[1]), default=50) <= 5
    try:
        a11y.wait_for(strip_followed, "the strip graph to follow the live run the drag made", 60, interval=1)
    except a11y.Failure:
        raise a11y.Failure(f"the strip graph did not follow the live run the drag made ({saves[0]} saves, its "
                           f"axis at {y_labels(saves[1])})")

    # the strip graph window covers a part of the toolbar now: the live one goes
    app.menu("Window", model_window)
    live_bar = bar.picture("live_bar")
    bar.click("leave live")
    a11y.wait_for(lambda: bar.picture("live_left") != live_bar, "the toolbar to leave the live mode", 15)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
