"""Makes the manual's pictures (docs/images/) from the real program on the shipped
fixtures, working it through the accessibility bus as the end-to-end tests do. Run by
scripts/screenshots.sh, under a private X server."""
import os
import shutil
import subprocess
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at

WIDTH = 960  # the pictures' width in the pages; a window wider is scaled down
SKETCH_PART = (960, 560)  # of a maximised main window: the bars and the sketch's drawn part
INVENTORY = (400, 200)  # the stock's word on gui_inventory.mdl's sketch
WATER_IN_TANK = (300, 220)  # the word's place on gui_two_stocks.mdl's sketch
GRAPH_KEY, TABLE_KEY = "ctrl+1", "ctrl+8"  # the first and the eighth analysis tool


def settle():
    time.sleep(1.5)  # drawing after the last event; the bus does not say when it ends


def shot(t, name, node=None, part=None):
    """NAME.png of the screen, or of NODE's area (only its top left PART, width and height,
    when given), scaled to WIDTH at most, in few colours."""
    settle()
    whole = t.screenshot("whole_" + name)
    out = os.path.join(t.args[0], name + ".png")
    command = ["convert", whole]
    if node is not None:
        x, y, w, h = node.extents()
        if part:
            w, h = min(w, part[0]), min(h, part[1])
        command += ["-crop", "%dx%d+%d+%d" % (w, h, max(x, 0), max(y, 0)), "+repage"]
    command += ["-resize", "%dx>" % WIDTH, "-colors", "128", "-strip", "PNG8:" + out]
    subprocess.run(command, check=True)
    os.remove(whole)
    print("made " + out)


def sketch(app):
    return app.main.wait(("scroll pane",), what="the sketch's scroll pane").wait(("panel",), what="the sketch")


def copy_fixture(t, name, as_name):
    """The fixture copied into a folder of its own, where its runs go."""
    folder = os.path.join(t.work, os.path.splitext(as_name)[0])
    os.makedirs(folder)
    path = os.path.join(folder, as_name)
    shutil.copy(os.path.join(t.testdata, "models", name), path)
    return path


def toolkit_windows(t):
    model = copy_fixture(t, "gui_inventory.mdl", "inventory.mdl")
    app = t.start_pelgor(model, title="inventory.mdl")
    shot(t, "main-window", app.main, SKETCH_PART)
    app.menu("Simulate", "Simulate...")
    dialog = app.window("Simulate")
    shot(t, "simulate-dialog", dialog)
    dialog.button("Cancel").click()
    app.window_gone(dialog)
    app.menu("Model", "Settings...")
    settings = app.window("Model Settings")
    shot(t, "model-settings", settings)
    settings.button("Cancel").click()
    app.window_gone(settings)
    app.menu("Simulate", "Start Live Simulation")
    time.sleep(3)  # the first live run and its graphs
    shot(t, "live-mode", app.main, SKETCH_PART)
    app.menu("Simulate", "Stop Live Simulation")
    settle()
    # the equation tool, then a click on the stock's word
    sx, sy, _, _ = app.main.find(["scroll pane"]).extents()
    app.key("t", window=app.main)
    click_at(sx + INVENTORY[0], sy + 3 + INVENTORY[1])
    shot(t, "equation-editor", app.window("Equation Editor"))
    app.kill()


def graphs(t):
    model = copy_fixture(t, "gui_two_stocks.mdl", "water.mdl")
    app = t.start_pelgor(model, title="water.mdl")
    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(os.path.join(os.path.dirname(model), "Current.ydfx")), "the run", 60)
    settle()
    left, top, _, _ = sketch(app).extents()
    click_at(left + WATER_IN_TANK[0], top + WATER_IN_TANK[1])
    app.key(GRAPH_KEY, window=app.main)
    graph = app.window("Graph: Water in Tank", timeout=30)
    shot(t, "graph-window", graph)
    app.key(TABLE_KEY, window=app.main)
    table = app.window('Table of "Water in Tank"', timeout=30)
    shot(t, "table-window", table)
    app.kill()


def classic_windows(t):
    model = copy_fixture(t, "gui_two_stocks.mdl", "classic.mdl")
    t.write_settings({"NewGui": "0,1,0,0,"})
    app = t.start_pelgor(model, title="classic.mdl")
    shot(t, "classic-windows", app.main, SKETCH_PART)
    app.kill()


def test(t):
    os.makedirs(t.args[0], exist_ok=True)
    toolkit_windows(t)
    graphs(t)
    classic_windows(t)


if __name__ == "__main__":
    a11y.run(test)
