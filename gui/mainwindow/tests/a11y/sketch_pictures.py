"""What the sketch draws, through the menus of a fresh pelgor found on the accessibility
bus: View > Fit Clear Boxes fits a flow's wide name and leaves its valve on the pipe
between the stocks (the saved file tells); File > Print... with "Print to File" prints a
view with its embedded graph on one page, the graph's texts among the page's, and File >
Print Preview shows it; Model > Settings... on a model without sketch defaults shows its
background and fill automatic and OK keeps them so; Hide drop shadow ticked in a word's
Variable options pane takes its shadow away; a model's bitmap pictures and an imported
XMILE view are drawn. Screenshots of each are kept; every pelgor ends with status 0."""
import glob
import os
import shutil
import subprocess

import pelgor_a11y as a11y
from a11y_nodes import click_at

CONTROL = ("INITIAL TIME = 0 ~ Month ~|\nFINAL TIME = 10 ~ Month ~|\nTIME STEP = 1 ~ Month ~|\n"
           "SAVEPER = TIME STEP ~ Month ~|\n")
SKETCH = ("\\\\\\---/// Sketch information - do not modify anything except names\n"
          "V300  Do not put anything below this section - it will be ignored\n*View 1\n"
          "$-1--1--1,0,|12||-1--1--1|-1--1--1|-1--1--1|-1--1--1|-1--1--1|96,96,100,0\n")
# where the sketch's point (0, 0) is on the screen, from the top-left of the inside of the
# main window, with the harness's fonts and tool bars
SKETCH_ORIGIN = (38, 84)


def write_model(path, equations, objects):
    with open(path, "w", encoding="utf-8") as out:
        out.write("{UTF-8}\n" + equations + CONTROL + SKETCH + objects + "///---\\\\\\\n")


def line_fields(path, start):
    """The fields of the first sketch line of PATH that starts with START."""
    with open(path, encoding="utf-8", errors="replace") as source:
        for line in source:
            if line.startswith(start):
                return line.rstrip("\n").split(",")
    raise a11y.Failure(f"no line {start}... in {path}")


def save(app, path):
    """Ctrl+S on the main window, and the file written again."""
    os.utime(path, (946771200, 946771200))
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: os.path.getmtime(path) > 946771200, f"{os.path.basename(path)} to be saved")


def end(app):
    app.exit_cleanly()


def window_origin(title):
    """The top-left corner of the inside of the X window titled TITLE."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", title], capture_output=True, text=True,
                           check=True).stdout.split()
    shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[0]], capture_output=True, text=True,
                           check=True).stdout
    values = dict(line.split("=", 1) for line in shell.split())
    return int(values["X"]), int(values["Y"])


def pixel(t, x, y):
    shot = t.screenshot("pixel")
    out = subprocess.run(["convert", shot, "-format",
                          f"%[fx:int(255*p{{{x},{y}}}.r)],%[fx:int(255*p{{{x},{y}}}.g)],%[fx:int(255*p{{{x},{y}}}.b)]",
                          "info:"], capture_output=True, text=True, check=True).stdout
    return out.strip()


def fit_clear_boxes(t):
    model = os.path.join(t.work, "flow.mdl")
    write_model(model, "Source = INTEG(-flow rate, 10) ~~|\nSink = INTEG(flow rate, 0) ~~|\nflow rate = 1 ~~|\n",
                "10,1,Source,150,200,40,20,3,3,0,0,-1,0,0,0\n10,2,Sink,450,200,40,20,3,3,0,0,-1,0,0,0\n"
                "1,3,5,2,4,0,0,22,0,192,0,-1--1--1,,1|(370,200)|\n1,4,5,1,100,0,0,22,0,192,0,-1--1--1,,1|(230,200)|\n"
                "11,5,0,300,200,6,8,34,3,0,0,1,0,0,0\n10,6,flow rate,300,270,110,50,40,3,0,0,-1,0,0,0\n")
    app = t.start_pelgor(model, title="flow.mdl")
    t.screenshot("fit_clear_boxes_before")
    app.menu("View", "Fit Clear Boxes")
    t.screenshot("fit_clear_boxes_after")
    save(app, model)
    valve, name = line_fields(model, "11,"), line_fields(model, "10,6,")
    if valve[3:5] != ["300", "200"]:
        raise a11y.Failure(f"the valve moved to {valve[3]}, {valve[4]}")
    if int(name[5]) >= 110:
        raise a11y.Failure(f"the name was not fitted: {name}")
    if name[3] != "300":
        raise a11y.Failure(f"the name left its valve: {name}")
    end(app)


def print_embedded_graph(t):
    model = os.path.join(t.work, "graph.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_embedded_graph.mdl"), model)
    app = t.start_pelgor(model, title="graph.mdl")
    app.menu("Simulate", "Simulate...")
    dialog = app.window("Simulate")
    dialog.button("Simulate").click()
    a11y.wait_for(lambda: not dialog.showing and not [w for w in app.windows() if w.name == "Simulating"],
                  "the run to end", timeout=60)
    t.screenshot("embedded_graph_view")

    app.menu("File", "Print...")
    printer = app.window("Print")
    printer.row("Print to File").click()
    printer.button("Print").click()
    pdfs = a11y.wait_for(lambda: glob.glob(os.path.join(t.home, "**", "output.pdf"), recursive=True)
                         or glob.glob(os.path.join(t.work, "**", "output.pdf"), recursive=True),
                         "Print to File to write output.pdf", timeout=20)
    pdf = pdfs[0]
    a11y.wait_for(lambda: subprocess.run(["pdfinfo", pdf], capture_output=True).returncode == 0,
                  "the printed file to be whole")
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    if "Pages:           1\n" not in info:
        raise a11y.Failure(f"the view takes more than one page: {info}")
    text = subprocess.run(["pdftotext", pdf, "-"], capture_output=True, text=True).stdout
    for word in ("Inventory", "production", "Time (Week)", "widgets"):
        if word not in text:
            raise a11y.Failure(f"the printed page lacks {word!r}: {text!r}")
    subprocess.run(["pdftoppm", "-png", "-r", "60", "-singlefile", pdf, os.path.join(t.shots, "printed_embedded_graph")],
                   check=True)

    app.menu("File", "Print Preview")
    preview = app.window("Print Preview")
    t.screenshot("print_preview_embedded_graph")
    preview.button("Close").click()
    app.window_gone(preview)
    # the run changed the model: No to saving it
    app.menu("File", "Exit")
    question = a11y.wait_for(lambda: not app.running or app.find_window("Question"),
                             "pelgor to end or ask about the changed model", timeout=20)
    if question is not True:
        question.button("No").click()
    if app.wait_exit() != 0:
        raise a11y.Failure("pelgor did not end with status 0")


def sketch_defaults(t):
    model = os.path.join(t.work, "plain.mdl")
    with open(model, "w", encoding="utf-8") as out:
        out.write("{UTF-8}\nx = 1 ~~|\n" + CONTROL)
    app = t.start_pelgor(model, title="plain.mdl")
    app.menu("Model", "Settings...")
    dialog = app.window("Model Settings")
    # the page list is drawn, not on the bus: a click on its first entry, then the arrow
    # keys to the fifth, Sketch
    dialog.field("FINAL TIME")  # the first page is up
    pages = dialog.wait("scroll pane", what="the list of pages")
    left, top, _, _ = pages.extents()
    click_at(left + 60, top + 30)
    for _ in range(4):
        app.key("Down")
    boxes = a11y.wait_for(lambda: [b for b in dialog.find_all("check box", "Automatic")][:2] or None,
                          "the sketch page's Automatic boxes")
    t.screenshot("model_settings_sketch_page")
    if not all(box.checked for box in boxes):
        raise a11y.Failure("the background or the fill is not shown automatic")
    dialog.button("OK").click()
    app.window_gone(dialog)
    save(app, model)
    with open(model, encoding="utf-8", errors="replace") as source:
        defaults = [line for line in source if line.startswith("104:")]
    if not defaults:
        raise a11y.Failure("no sketch defaults line was saved")
    colours = defaults[0].rstrip("\n").split("|")
    if colours[5] != "-1--1--1" or colours[8] != "-1--1--1":
        raise a11y.Failure(f"fill or background not automatic: {defaults[0]!r}")
    end(app)


def hidden_shadow(t):
    model = os.path.join(t.work, "boxed.mdl")
    write_model(model, "Tank = INTEG(1, 10) ~~|\n", "10,1,Tank,150,200,40,20,3,3,0,0,-1,0,0,0\n")
    app = t.start_pelgor(model, title="boxed.mdl")
    left, top = window_origin(app.main.name)
    ox, oy = left + SKETCH_ORIGIN[0], top + SKETCH_ORIGIN[1]
    below = (ox + 150, oy + 200 + 21)  # inside the shadow, 2 units under the box
    if pixel(t, *below) != "192,192,192":
        raise a11y.Failure(f"no shadow to begin with: {pixel(t, *below)}")
    app.key("2", window=app.main)  # the move tool: the locked sketch opens no panes
    subprocess.run(["xdotool", "mousemove", str(ox + 150), str(oy + 200), "click", "3"], check=True)
    pane = app.window("Variable options")
    pane.check_box("Hide drop shadow").click()
    t.screenshot("shadow_pane")
    app.key("Escape", window=pane)
    app.window_gone(pane)
    a11y.wait_for(lambda: pixel(t, *below) == "255,255,255", "the shadow to go")
    t.screenshot("shadow_after")
    save(app, model)
    end(app)


def pictures_and_xmile(t):
    model = os.path.join(t.work, "pictures.mdl")
    # picture comments of numbers with a bitmap only (60 and 74) and with a vector picture (78)
    write_model(model, "x = 1 ~~|\n", "12,1,33,150,100,30,30,3,3,0,0,-1,0,0,0\n12,2,47,250,100,30,30,3,3,0,0,-1,0,0,0\n"
                "12,3,51,350,100,30,30,3,3,0,0,-1,0,0,0\n")
    app = t.start_pelgor(model, title="pictures.mdl")
    t.screenshot("sketch_bitmap_pictures")
    end(app)

    xmile = os.path.join(t.work, "layout.xmile")
    shutil.copy(os.path.join(t.testdata, "xmile", "view_layout.xmile"), xmile)
    app = t.start_pelgor(xmile, title="layout")
    t.screenshot("xmile_view")
    end(app)


def test(t):
    fit_clear_boxes(t)
    print_embedded_graph(t)
    sketch_defaults(t)
    hidden_shadow(t)
    pictures_and_xmile(t)


if __name__ == "__main__":
    a11y.run(test)
