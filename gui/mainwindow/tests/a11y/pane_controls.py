"""The main window's panes through real keys, clicks and the wheel in a fresh pelgor found
on the accessibility bus: the move tool brings the layout tool bar where the settings file
put it (floating), its right-click menu docks it at the top and the file keeps that place
after Exit; Control with the wheel zooms the sketch (the status bar's third field says how
far); View > Hide This View marks the view in the view list; Shift held while choosing
Model > Settings... reads the model's file again instead of opening the dialog."""
import os
import subprocess

import pelgor_a11y as a11y
from a11y_nodes import run_xdotool
from window_steps import exit_cleanly

CONTROL = ("INITIAL TIME = 0 ~ Month ~|\nFINAL TIME = 10 ~ Month ~|\nTIME STEP = 1 ~ Month ~|\n"
           "SAVEPER = TIME STEP ~ Month ~|\n")
SKETCH_HEAD = ("\\\\\\---/// Sketch information - do not modify anything except names\n"
               "V300  Do not put anything below this section - it will be ignored\n")
VIEW_STYLE = "$-1--1--1,0,|12||-1--1--1|-1--1--1|-1--1--1|-1--1--1|-1--1--1|96,96,100,0\n"
WORDS = ("10,1,Stock,150,150,40,20,3,3,0,0,-1,0,0,0\n10,2,Rate,300,150,40,20,8,3,0,0,-1,0,0,0\n"
         "10,3,Level,450,150,40,20,8,3,0,0,-1,0,0,0\n")
HIDDEN_MARK = " \u25cc"


def write_model(path):
    views = "".join(SKETCH_HEAD + f"*{name}\n" + VIEW_STYLE + WORDS for name in ("Main", "Details"))
    with open(path, "w", encoding="utf-8") as out:
        out.write("{UTF-8}\nStock = INTEG(Rate, 1) ~~|\nRate = 2 ~~|\nLevel = 3 ~~|\n" + CONTROL + views +
                  "///---\\\\\\\n")


def window_geometry(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"],
                           capture_output=True, text=True).stdout.split()
    if not found:
        return None
    shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", found[0]], capture_output=True, text=True,
                           check=True).stdout
    values = dict(line.split("=", 1) for line in shell.split())
    return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])


def settled_geometry(title):
    """The window's place and size once the window manager has put it there: the same in
    three reads a tenth of a second apart."""
    return a11y.wait_settled(lambda: window_geometry(title), f"the window {title!r} to keep its place", reads=3)


def view_list_entries(app):
    """The names of the combo boxes of the main window: the view list shows the view."""
    return [node.name for node in app.main.find_all(roles=("combo box",))]


def layout_bar_and_zoom(t, app):
    # the move tool: the layout bar comes, floating where the settings file says
    app.key("2", window=app.main)
    a11y.wait_for(lambda: window_geometry("Layout") is not None, "the floating layout tool bar")
    x, y, width, height = settled_geometry("Layout")
    run_xdotool("mousemove", "--sync", str(x + width // 2), str(y + height // 2), "click", "3")
    top = app.popup_item("Top")
    for name in ("Toolbar Preferences...", "Left", "Right", "Bottom", "Reset"):
        app.popup_item(name)
    t.screenshot("layout_toolbar_menu")
    top.choose_item()
    a11y.wait_for(lambda: window_geometry("Layout") is None, "the layout tool bar to dock")
    t.screenshot("layout_toolbar_docked")

    # two notches of the wheel with Control held, over the sketch
    left, top_edge, w, h = settled_geometry(app.main.name)
    run_xdotool("mousemove", "--sync", str(left + w // 2), str(top_edge + h // 2))
    run_xdotool("keydown", "ctrl", "click", "4", "click", "4", "keyup", "ctrl")
    t.screenshot("zoom_status")


def hide_and_reload(t, app, model):
    app.menu("View", "Hide This View")
    a11y.wait_for(lambda: "Main" + HIDDEN_MARK in view_list_entries(app),
                  "the view list to mark the hidden view", timeout=10)
    t.screenshot("view_list_hidden")
    # Shift with Model > Settings...: the file is read again (the hidden view was never
    # saved: No leaves it), and no settings dialog opens
    run_xdotool("keydown", "shift")
    try:
        app.menu("Model", "Settings...")
        question = app.window("Question")
    finally:
        run_xdotool("keyup", "shift")
    question.button("No").click()
    a11y.wait_for(lambda: "Main" in view_list_entries(app), "the model read again with its view shown")
    if app.find_window("Model Settings") is not None:
        raise a11y.Failure("Shift with Model > Settings... opened the settings dialog")


def test(t):
    model = os.path.join(t.work, "panes.mdl")
    write_model(model)
    app = t.start_pelgor(model, settings={"NewGuiLayoutToolbarSettings1": "1,420,320,1"}, title="panes.mdl")
    layout_bar_and_zoom(t, app)
    hide_and_reload(t, app, model)
    exit_cleanly(app)
    place = t.read_settings().get("NewGuiLayoutToolbarSettings1", "")
    # the preference rows end their values with a comma
    fields = place.rstrip(",").split(",")
    if len(fields) != 4 or fields[0] != "0" or fields[3] != "1" or fields[1:3] != ["420", "320"]:
        raise a11y.Failure(f"the settings file keeps the layout bar at {place!r}, not docked at the top")


if __name__ == "__main__":
    a11y.run(test)
