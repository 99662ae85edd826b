"""A strip graph run again into its open window keeps the strip height that window shows:
after two runs and a click on a stock, Strip Graph from the classic analysis palette
opens its window; maximised with its title-bar button, its strip grows; Strip Graph again
puts the new page into that same window, and the transfer files saved through File > Save
Output As before and after show the same, grown, strip height."""
import os
import re
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import (STOCK, exit_cleanly, palette_of, save_in_chooser, sketch_pane, start_with_two_runs,
                            tool_point, window_menu_labels)

TITLE_BAR = 15  # the wrapper frame's title bar above its output


def strip_labels(app):
    return [label for label in window_menu_labels(app) if label.endswith("Strip Graph")]


def front_output(app):
    """The output window of the wrapper frame in front: the panel inside the focused one."""
    def found():
        for wrapper in app.main.find_all(("panel",), where=lambda n: n.focused):
            inner = [child for child in wrapper.children() if child.role == "panel"]
            if len(inner) == 1:
                return inner[0]
        return None
    return a11y.wait_for(found, "the output window in front", 10)


def strip_height(t, app, label, name):
    """The height, in points, of the plot of the first strip in the transfer file that
    File > Save Output As writes for the window LABEL."""
    app.menu("Window", label)
    app.open_menu("File", "Save Output As...").choose_item()
    path = os.path.join(t.work, name)
    save_in_chooser(app, "Save the graph as", path)
    a11y.wait_for(lambda: open(path, "rb").read().rstrip().endswith(b"8|The End"), f"the end of {name}", 10)
    with open(path, encoding="utf-8", errors="replace") as transfer:
        for line in transfer:
            box = re.match(r"2\|\((-?\d+),(-?\d+)\)-\((-?\d+),(-?\d+)\)", line)
            if box:
                return int(box.group(4)) - int(box.group(2))
    raise a11y.Failure(f"{name} holds no filled plot box")


def test(t):
    app = start_with_two_runs(t)
    x0, y0, _, _ = sketch_pane(app).extents()
    click_at(x0 + STOCK[0], y0 + STOCK[1])
    palette = palette_of(app)
    strip_point = tool_point(app, palette, "Strip Graph")
    model_window = [label for label in window_menu_labels(app) if "model.mdl" in label][0]

    click_at(*strip_point)
    a11y.wait_for(lambda: len(strip_labels(app)) == 1, "the strip graph's window in the Window menu", 15)
    label = strip_labels(app)[0]
    opened = strip_height(t, app, label, "opened.gtx")

    # the window's maximise button, left of its close button at the title bar's right
    app.menu("Window", label)
    x, y, width, height = front_output(app).extents()
    click_at(x + width - TITLE_BAR - 7, y - TITLE_BAR // 2)
    a11y.wait_for(lambda: front_output(app).extents()[3] > height + 100, "the maximised window", 10)
    time.sleep(1)
    t.screenshot("strip_graph_maximised")
    grown = strip_height(t, app, label, "maximised.gtx")
    if grown < opened + 50:
        raise a11y.Failure(f"maximised, the strip stayed {grown} points high (opened at {opened})")

    # the tool again, from the palette of the model window brought forward
    app.menu("Window", model_window)
    time.sleep(0.5)
    click_at(*strip_point)
    time.sleep(2)
    if app.find_window("Error"):
        raise a11y.Failure("Strip Graph run again ended in an error")
    if len(strip_labels(app)) != 1:
        raise a11y.Failure(f"run again, the Window menu holds {window_menu_labels(app)!r}")
    t.screenshot("strip_graph_run_again")
    kept = strip_height(t, app, strip_labels(app)[0], "again.gtx")
    if abs(kept - grown) > 2:
        raise a11y.Failure(f"run again, the strip is {kept} points high, not the {grown} its window showed")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
