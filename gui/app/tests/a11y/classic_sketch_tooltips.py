"""Tooltips over the classic sketch, with the real mouse: resting on a variable shows its
units in a tooltip (a window named by its text), leaving it puts the tooltip away, and in
the live mode resting on a level shows its behaviour graph in the tooltip (a pale yellow
box of the tooltip's size, drawn: read from the screenshot). The words are where the
fixture places them (zoom 100, not scrolled)."""
import subprocess

import pelgor_a11y as a11y
from a11y_nodes import move_pointer
from classic_screen import exit_cleanly, replace_run_file, sketch_pane, start_after_a_run

INFLOW_RATE = (150, 380)
STOCK = (300, 220)
EMPTY = (560, 470)


def pale_yellow_pixels(path, x, y, width, height):
    """How many pixels of the part of the screenshot PATH have the tooltip's colour."""
    out = subprocess.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-fill", "black",
                          "+opaque", "rgb(255,255,225)", "-fill", "white", "-opaque", "rgb(255,255,225)",
                          "-colorspace", "gray", "-format", "%[fx:mean*w*h]", "info:"],
                         capture_output=True, text=True, check=True).stdout
    return float(out or 0)


def rest_on(x, y, shown, what):
    """Rests the pointer on the point X, Y until SHOWN() holds: a move there, then small
    moves on the same spot, as a hand's, which keep the object under the pointer."""
    moves = [0]

    def resting():
        move_pointer(x + moves[0] % 2, y)
        moves[0] += 1
        return shown()
    return a11y.wait_for(resting, what, 15)


def test(t):
    app, bar, idle = start_after_a_run(t)
    x0, y0, _, _ = sketch_pane(app).extents()

    rest_on(x0 + INFLOW_RATE[0], y0 + INFLOW_RATE[1], lambda: app.find_window("litres/Minute"),
            "the tooltip with inflow rate's units")
    t.screenshot("classic_tooltip_units")
    move_pointer(x0 + EMPTY[0], y0 + EMPTY[1])
    a11y.wait_for(lambda: not app.find_window("litres/Minute"), "the tooltip put away over empty space", 10)

    bar.click("live")
    replace_run_file(app)
    a11y.wait_for(lambda: bar.picture("live") != idle, "the live toolbar", 10)
    # the graph's tooltip is 2.5 by 1.5 inches, below the word's bottom-left corner
    def graph_shown():
        shot = t.screenshot("classic_tooltip_behaviour_graph")
        return pale_yellow_pixels(shot, x0 + STOCK[0] - 100, y0 + STOCK[1], 400, 300) > 240 * 144 * 0.4
    rest_on(x0 + STOCK[0], y0 + STOCK[1], graph_shown, "the behaviour graph's tooltip over Water in Tank")

    move_pointer(x0 + EMPTY[0], y0 + EMPTY[1])
    bar.click("leave live")
    a11y.wait_for(lambda: bar.picture("left_live") == idle, "the idle toolbar after leaving live", 15)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
