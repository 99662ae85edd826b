"""What the classic sketch draws, read from screenshot pixels of a fresh classic pelgor on
a population model whose words the program sizes itself: each name lies inside the box it
was given (so a selection covers it and a slider under it covers none of it); a selected
name that reaches beyond a box stored too small is drawn on the inverted fill all the same;
Set Up puts the sliders under the names without covering them; in live mode the behaviour
graphs lie under the flow names, which stay whole; an analysis tool's tooltip goes with
the click that runs the tool; the wheel turned sideways (buttons 6 and 7) scrolls the
sketch sideways."""
import os
import shutil
import subprocess
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer, run_xdotool
from classic_screen import (CLASSIC, exit_cleanly, in_front, palette_of, replace_run_file, save_with_keys,
                            sketch_pane, tool_point, window_menu_labels)
from classic_toolbar import Toolbar

TEXT = "rgb(0,64,0)"            # the view's text colour
INVERTED_FILL = "rgb(0,0,35)"   # its fill colour (255-255-220) inverted: a selection
TOOLTIP = "rgb(0,0,0)"          # the toolkit's tooltips: white on black
SIZED = ("births", "deaths", "birth rate", "average lifetime")  # sized by the program
NET_FLOW = "net flow"           # stored 56 x 16: its name takes two lines of 19
MOVE_ENTRY, PALETTE_ENTRY = 1, 64


def magick(path, x, y, width, height, *operations):
    result = subprocess.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage", *operations, "info:"],
                            capture_output=True, text=True, check=True)
    return result.stdout.strip()


def count(path, box, colour, fuzz="20%"):
    """How many pixels of the screen rectangle BOX = (x, y, width, height) of the
    screenshot PATH are near COLOUR."""
    text = magick(path, *box, "-fuzz", fuzz, "-fill", "black", "-opaque", colour, "-fill", "white", "+opaque",
                  "black", "-negate", "-format", "%[fx:mean*w*h]")
    return round(float(text))


def text_bounds(path, box):
    """The screen rectangle (left, top, right, bottom) the text colour covers inside BOX,
    None when it covers nothing there."""
    if count(path, box, TEXT) == 0:
        return None
    trimmed = magick(path, *box, "-fuzz", "20%", "-fill", "white", "+opaque", TEXT, "-trim", "-format", "%w %h %X %Y")
    width, height, x, y = (int(v) for v in trimmed.split())
    left, top = box[0] + x, box[1] + y
    return left, top, left + width, top + height


def saved_words(path):
    """The variable words of the saved model's view: name -> (x, y, half width, half height)."""
    words = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split(",")
            if fields[0] == "10" and len(fields) > 6:
                words[fields[2]] = tuple(int(v) for v in fields[3:7])
    return words


def test(t):
    model = os.path.join(t.work, "population.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_population.mdl"), model)
    # the sketch's origin stays put (page breaks "Hidden"): the sideways scroll at the end
    # then leaves the view as it was, and the exit has nothing to ask
    t.write_settings(dict(CLASSIC, GraphicsOptions="0,0,0,0,"))
    app = t.start_pelgor(model, title="population.mdl")
    in_front(app, "population.mdl")
    pane = sketch_pane(app)
    x0, y0, _, _ = pane.extents()
    x0, y0 = x0 + 1, y0 + 1  # inside the pane's border

    # the sizes the program gave the words, as Ctrl+S writes them
    save_with_keys(app, model)
    words = saved_words(model)

    def box(name, margin=0):
        x, y, w, h = words[name]
        return x0 + x - w - margin, y0 + y - h - margin, 2 * (w + margin), 2 * (h + margin)

    def name_bounds(shot, name):
        return text_bounds(shot, box(name, 24))

    idle = t.screenshot("sketch_idle")
    for name in SIZED:
        left, top, width, height = box(name)
        drawn = name_bounds(idle, name)
        if drawn is None:
            raise a11y.Failure(f"{name} is not drawn")
        # a pixel of slack for the glyphs' edges
        if drawn[0] < left - 1 or drawn[1] < top - 1 or drawn[2] > left + width + 1 or drawn[3] > top + height + 1:
            raise a11y.Failure(f"{name} is drawn over {drawn}, outside its box {(left, top, left + width, top + height)}")

    # a selected name reaching beyond its box: its lines stand on the inverted fill there too
    click_at(x0 - 1 + 2 + MOVE_ENTRY * PALETTE_ENTRY + PALETTE_ENTRY // 2, y0 - 1 - 14)
    x, y, w, h = words[NET_FLOW]
    click_at(x0 + x, y0 + y)
    left, top, width, height = box(NET_FLOW)
    outside = [(left, top - 10, width, 10), (left, top + height, width, 10)]
    selected = a11y.wait_for(lambda: (lambda shot: shot if count(shot, box(NET_FLOW), INVERTED_FILL, "8%") > width * height // 2
                                      else None)(t.screenshot("net_flow_selected")),
                             "net flow drawn selected", 10)
    for strip in outside:
        if count(selected, strip, INVERTED_FILL, "8%") < 40:
            raise a11y.Failure(f"the selected net flow's name beyond its box, at {strip}, is not on the inverted fill")
    click_at(x0 + 700, y0 + 500)  # an empty place: the selection ends

    # Set Up: a slider under each constant, below its whole name
    bar = Toolbar(t, app)
    bar.click("setup")

    x, y, w, h = words["average lifetime"]
    under = (x0 + x - 46, y0 + y + h, 92, 15)
    plain = magick(idle, *under, "-format", "%#")
    setup = a11y.wait_for(lambda: (lambda shot: shot if magick(shot, *under, "-format", "%#") != plain else None)(
        t.screenshot("setup_sliders")), "a slider under average lifetime", 15)
    time.sleep(1)
    setup = t.screenshot("setup_sliders")
    for name in ("birth rate", "average lifetime"):
        # the slider stands right below the box (its value is drawn in a dark colour too)
        left, top, width, height = box(name, 24)
        above = text_bounds(setup, (left, top, width, height - 24))
        if above != name_bounds(idle, name):
            raise a11y.Failure(f"the slider under {name} covers some of its name: {above} shows in set-up "
                               f"above the slider, {name_bounds(idle, name)} before")
    bar.click("setup")  # Leave Set Up

    # a run, then the Table tool from the analysis palette: its tooltip goes with the click
    current = os.path.join(t.work, "Current.ydfx")
    bar.click("simulate")
    a11y.wait_for(lambda: os.path.exists(current), "the run to write Current.ydfx", 60)
    x, y, _, _ = words["Population"]
    click_at(x0 + x, y0 + y)
    palette = palette_of(app)
    point = tool_point(app, palette, "Table")
    near = (point[0] - 120, point[1] - 60, 240, 160)
    a11y.wait_for(lambda: count(t.screenshot("tooltip_shown"), near, TOOLTIP, "5%") > 300, "the Table tool's tooltip", 10)
    click_at(*point)
    # the mouse stays on the tool (a menu opened now would take it away): the tooltip goes
    # and stays away, four pictures in a row
    gone = []
    a11y.wait_for(lambda: gone.append(count(t.screenshot("tooltip_after_click"), near, TOOLTIP, "5%") < 50)
                  or gone[-4:] == [True] * 4, "the Table tool's tooltip to go with the click", 10)
    a11y.wait_for(lambda: any(label.endswith("Table") for label in window_menu_labels(app)), "the Table window", 15)
    app.menu("Window", next(label for label in window_menu_labels(app) if "population.mdl" in label))

    # live: behaviour graphs in the flows' boxes, with their names
    flows = {name: count(idle, box(name), TEXT) for name in ("births", "deaths")}
    bar.click("live")
    replace_run_file(app)
    x, y, w, h = words["Population"]
    stock = (x0 + x - w + 2, y0 + y - h + 2, 2 * w - 4, 2 * h - 4)
    graph = "rgb(0,0,255)"  # the first display run's colour
    live = a11y.wait_for(lambda: (lambda shot: shot if all(count(shot, box(n), graph, "10%") > 5 for n in flows)
                                  and count(shot, stock, graph, "10%") > 5 else None)(t.screenshot("live_graphs")),
                         "the behaviour graphs of the flows", 30)
    # the graph is drawn last, over the name: its curves may cross a few letters, but the
    # name stays readable
    for name, before in flows.items():
        now = count(live, box(name), TEXT)
        if now < before * 9 // 10:
            raise a11y.Failure(f"the live graph hides {name}'s name: {now} of its {before} text pixels left")
    bar.click("leave live")

    # the wheel turned sideways: one step right (button 7) moves the drawing left, and
    # back (button 6); nothing moves up or down
    region = box("Population", 40)
    before = name_bounds(t.screenshot("wheel_before"), "Population")
    move_pointer(x0 + 700, y0 + 500)
    run_xdotool("click", "7")
    moved = a11y.wait_for(lambda: (lambda b: b if b and b != before else None)(
        text_bounds(t.screenshot("wheel_right"), region)), "the sketch to scroll on button 7", 10)
    if not (moved[0] < before[0] and moved[1] == before[1]):
        raise a11y.Failure(f"button 7 moved Population's name from {before} to {moved}, not to the left")
    run_xdotool("click", "6")
    a11y.wait_for(lambda: text_bounds(t.screenshot("wheel_back"), region) == before,
                  "button 6 to scroll the sketch back", 10)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
