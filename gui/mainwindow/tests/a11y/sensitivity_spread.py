"""A sensitivity run and its spread from outside, in a pelgor started on a model with a
settings file on disk: in Simulate > Simulate..., the Sensitivity page's edit button opens
the set-up, whose add button offers the model's constants only; the page then names a grid
over the growth rate (0, 0.1 and 0.2) and a save list, and its Sensitivity button runs
them. With Stock the workbench variable, Simulate > Sensitivity Graph opens the graph of
its bounds, bands of the 100 % and the narrower ranges under the median's line, its time
axis titled with its units, and Simulate > Sensitivity Statistics the table at FINAL TIME,
which, saved, holds the statistics of Stock over the three simulations (100, 121 and 144 at
year 2)."""
import os
import subprocess

import pelgor_a11y as a11y
from window_steps import exit_cleanly, save_through_dialog

MODEL = """{UTF-8}
Stock = INTEG(growth rate * Stock, 100) ~ widgets ~ |
Twice = 2 * Stock ~ widgets ~ |
growth rate = 0.1 ~ 1/Year ~ |
other constant = 7 ~ widgets ~ |
INITIAL TIME = 0 ~ Year ~ |
FINAL TIME = 2 ~ Year ~ |
SAVEPER = 1 ~ Year ~ |
TIME STEP = 1 ~ Year ~ |
\\\\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*View 1
$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0
10,1,Stock,900,300,40,20,3,3,0,0,0,0,0,0,0,0,0,0,0,0
10,2,growth rate,900,450,40,11,8,3,0,0,0,0,0,0,0,0,0,0,0,0
///---\\\\\\
"""


def band_pixels(shot, extents, colour):
    """How many pixels of the window at EXTENTS in the screenshot have the band COLOUR."""
    x, y, width, height = extents
    out = subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-fuzz", "2%", "-fill",
                          "black", "+opaque", colour, "-fill", "white", "-opaque", colour, "-colorspace", "gray",
                          "-format", "%[fx:mean*w*h]", "info:"], capture_output=True, text=True, check=True).stdout
    return float(out or 0)


def write(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def test(t):
    model = os.path.join(t.work, "growth.mdl")
    write(model, MODEL)
    write(os.path.join(t.work, "grid.ysc"), "3,G,1234,,0\ngrowth rate=VECTOR(0,0.2,0.1)\n")
    write(os.path.join(t.work, "keep.lst"), "Stock\nTwice\n")
    app = t.start_pelgor(model, title="growth.mdl")

    # the dialog's page list is drawn: its focused list goes down to the fifth page
    app.menu("Simulate", "Simulate...")
    dialog = app.window("Simulate")
    app.key("Down", "Down", "Down", "Down")
    control = dialog.field("Control file")

    # the set-up's picker lists the constants a run can vary, no control variable
    dialog.find_all(["push button"], "Edit the file")[0].click()
    setup = app.window("Sensitivity Simulation Setup")
    setup.button("Add a constant").click()
    picker = app.window("Choose a variable")
    rows = a11y.wait_for(lambda: [r.name for r in picker.find_all(["table cell", "list item"])] or None,
                         "the picker's rows", timeout=10)
    if rows != ["growth rate", "other constant"]:
        raise a11y.Failure(f"the picker offers {rows}, not the two constants")
    t.screenshot("picker")
    picker.button("Cancel").click()
    app.window_gone(picker)
    setup.button("Cancel").click()
    app.window_gone(setup)

    control.set_text("grid.ysc")
    dialog.field("Save list").set_text("keep.lst")
    t.screenshot("sensitivity_page")
    dialog.button("Sensitivity").click()
    run_file = os.path.join(t.work, "Current.ydfx")

    def ended():
        return (os.path.exists(run_file) and not dialog.showing
                and not [w for w in app.windows() if w.name.startswith("Simulating") or w.name.startswith("Sensitivity")])
    a11y.wait_for(ended, "the sensitivity run to write Current.ydfx and its windows to close", timeout=60)

    # Stock (at (900, 300) of the sketch) becomes the workbench variable
    sx, sy, _, _ = app.main.find(["scroll pane"]).extents()
    a11y.click_at(sx + 900, sy + 3 + 300)

    app.menu("Simulate", "Sensitivity Graph")
    graph = app.window("Sensitivity: Stock")
    a11y.wait_for(lambda: graph.find(("text",), where=lambda n: n.text == "Time (Year)"),
                  "the time axis titled Time (Year)", timeout=10)
    shot = t.screenshot("graph")
    # the bands are filled in their colours: the widest and the narrowest show
    for colour in ("rgb(204,224,245)", "rgb(92,150,214)"):
        if band_pixels(shot, graph.extents(), colour) < 200:
            raise a11y.Failure(f"the graph shows no band in {colour} between the bounds")

    app.menu("Simulate", "Sensitivity Statistics")
    table = app.window("Statistics of Stock sensitivity")
    t.screenshot("statistics")
    app.key("ctrl+s", window=table)
    save_through_dialog(app, "Save the table", "spread.txt")
    saved = os.path.join(t.work, "spread.txt")
    a11y.wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, "the statistics saved", timeout=10)
    with open(saved, encoding="utf-8") as source:
        lines = source.read().splitlines()
    if not any(line.startswith("Time 2") for line in lines):
        raise a11y.Failure(f"no heading row at FINAL TIME: {lines}")
    stock = [line.split("\t") for line in lines if line.startswith("Stock : Current")]
    # count, minimum, maximum, mean and median of 100, 121 and 144
    if not stock or stock[0][1:6] != ["3", "100", "144", "121.667", "121"]:
        raise a11y.Failure(f"the statistics of Stock: {stock}")

    # the page's names changed the model: saved before the end
    app.key("ctrl+s", window=app.main)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
