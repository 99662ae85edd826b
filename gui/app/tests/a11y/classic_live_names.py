"""The names and behaviour graphs on the classic sketch in the live mode (the toolbar's
Live), read from screenshot pixels: the behaviour graphs of the dynamic variables are drawn
in their boxes over the names, their strokes whole across the letters rather than hidden
behind them; the sliders under the constants sit below names that wrap onto a second line,
whose text is drawn as it was before the live mode. The words are where gui_inventory.mdl
puts them (zoom 100, not scrolled); "production rate" and "shipping time" are too narrow for
their names, which take two lines reaching below their boxes."""
import pelgor_a11y as a11y
from classic_screen import exit_cleanly, region, replace_run_file, sketch_pane, start_after_a_run

# name: the part of the sketch (left, top, width, height) its text lies in; inside the
# stock's box outline, and for the two-line names above and below the box
WORDS = {
    "Inventory": (344, 174, 112, 52),
    "production": (225, 215, 90, 26),
    "shipments": (495, 215, 90, 26),
    "production rate": (215, 300, 110, 60),
    "shipping time": (590, 300, 100, 60),
}


GRAPH = "rgb(0,0,255)"  # the first display run's colour
VARIABLES = ("Inventory", "production", "shipments")
CONSTANTS = ("production rate", "shipping time")


def text_box(t, app, shot, part):
    """Where the black text in PART of the sketch lies in the screenshot SHOT: x, y, width,
    height on the screen (everything not near black is ignored: arrows, graphs, sliders
    drawn in colour or grey)."""
    x0, y0, _, _ = sketch_pane(app).extents()
    left, top, width, height = part
    x, y = x0 + 1 + left, y0 + 1 + top
    found = region(shot, x, y, width, height, "-fuzz", "40%", "-fill", "white", "+opaque", "black", "-trim",
                   "-format", "%w %h %X %Y").split()
    w, h, dx, dy = (int(v.replace("+", "")) for v in found)
    return x + dx, y + dy, w, h


def pixel_count(path, box, *masks):
    """How many pixels of the screen rectangle BOX of the screenshot PATH lie in every one
    of MASKS (ImageMagick operations that make the pixels wanted white, the rest black)."""
    operations = []
    for mask in masks:
        operations += ["(", "-clone", "0", *mask, ")"]
    operations += ["-delete", "0"] + ["-compose", "Multiply", "-composite"] * (len(masks) - 1)
    return round(float(region(path, *box, *operations, "-format", "%[fx:mean*w*h]")))


# the near-black text, and the pixels beside it
TEXT = ["-fuzz", "40%", "-fill", "white", "+opaque", "black", "-negate", "-threshold", "50%"]
BESIDE_TEXT = TEXT + ["-morphology", "Dilate", "Square:1"]
# the graph's strokes
STROKES = ["-fuzz", "25%", "-fill", "black", "+opaque", GRAPH, "-fill", "white", "-opaque", GRAPH]


def faults(t, app, before, boxes, shot):
    """What is wrong in the screenshot SHOT: the constants whose text is drawn otherwise than
    BEFORE, the variables whose graph strokes stop short of their letters (the graph hidden
    behind the name there), and the variables whose graph does not show."""
    path = t.screenshot(shot)
    found = [f"{name} covered" for name in CONSTANTS
             if region(path, *boxes[name], "-format", "%#") != region(before, *boxes[name], "-format", "%#")]
    for name in VARIABLES:
        if pixel_count(path, boxes[name], BESIDE_TEXT, STROKES) == 0:
            found.append(f"the graph of {name} hidden behind its name")
        if pixel_count(path, word_box(app, name), STROKES) <= pixel_count(before, word_box(app, name), STROKES) + 5:
            found.append(f"no graph of {name}")
    return found


def word_box(app, name):
    x0, y0, _, _ = sketch_pane(app).extents()
    left, top, width, height = WORDS[name]
    return x0 + 1 + left, y0 + 1 + top, width, height


def test(t):
    app, bar, idle = start_after_a_run(t, "gui_inventory.mdl")
    before = t.screenshot("before_live")
    boxes = {}
    for name, part in WORDS.items():
        boxes[name] = text_box(t, app, before, part)
        if boxes[name][3] < 8:
            raise a11y.Failure(f"no text of {name} found before the live mode: {boxes[name]}")
    if boxes["production rate"][3] < 2 * boxes["production"][3]:
        raise a11y.Failure("the name production rate does not take two lines: the test shows nothing")

    bar.click("live")
    replace_run_file(app)
    a11y.wait_for(lambda: bar.picture("live") != idle, "the live toolbar", 10)
    # once the live run has drawn the graphs and made the sliders, they show as they should
    seen = []
    try:
        a11y.wait_for(lambda: seen.append(faults(t, app, before, boxes, "live_names")) or not seen[-1],
                      "the names and graphs in the live mode", 20)
    except a11y.Failure:
        raise a11y.Failure(f"in the live mode: {', '.join(seen[-1])}")
    t.screenshot("classic_live_names")

    bar.click("leave live")
    a11y.wait_for(lambda: bar.picture("left_live") == idle, "the idle toolbar after leaving live", 15)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
