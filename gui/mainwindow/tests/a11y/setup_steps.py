"""Setting a model up, in fresh pelgor processes with a settings file on disk. File > New
Model in Years: TIME STEP 0.25 typed while SAVEPER = TIME STEP is ticked shows SAVEPER
0.25; TIME STEP 0 is refused at OK with a message naming it, the dialog staying open, and
Model > Settings... refuses it the same way. A stock drawn with a flow in and one out opens
in the equation editor with its rate of change written from its flows, and the units
drop-down offers the model's units, not the Month the new model began with. On a model
with a control file and no save list, the Sensitivity button of Simulate > Simulate...
offers the save list (every variable ticked), whose Done without a name asks for one in the
file dialog; the runs then go on, and the status bar notes their end (screenshot
"sensitivity_done")."""
import os
import subprocess

import pelgor_a11y as a11y
from a11y_nodes import click_at
from first_model import POPULATION, draw, open_editor, text_boxes
from window_steps import exit_cleanly, save_through_dialog

GROWTH = """{UTF-8}
Stock = INTEG(growth rate * Stock, 100) ~ widgets ~ |
Twice = 2 * Stock ~ widgets ~ |
growth rate = 0.1 ~ 1/Year [0,0.5] ~ |
INITIAL TIME = 0 ~ Year ~ |
FINAL TIME = 2 ~ Year ~ |
SAVEPER = 1 ~ Year ~ |
TIME STEP = 1 ~ Year ~ |
\\\\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*View 1
$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0
10,1,Stock,400,300,40,20,3,3,0,0,0,0,0,0,0,0,0,0,0,0
10,2,growth rate,400,450,40,11,8,3,0,0,0,0,0,0,0,0,0,0,0,0
///---\\\\\\
"""


def refused_zero_step(app, dialog, what):
    """TIME STEP 0 and OK: a message names TIME STEP and the dialog stays; then 0.25."""
    dialog.field("TIME STEP").set_text("0")
    dialog.button("OK").click()
    box = app.window("Information", timeout=10)
    text = box.said
    if "TIME STEP" not in text:
        raise a11y.Failure(f"{what}: TIME STEP 0 was refused with {text!r}")
    box.button("OK").click()
    app.window_gone(box)
    if not dialog.showing:
        raise a11y.Failure(f"{what}: the dialog closed on TIME STEP 0")
    dialog.field("TIME STEP").set_text("0.25")
    dialog.button("OK").click()
    app.window_gone(dialog)


def clipboard():
    return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True).stdout


def new_model(t):
    app = t.start_pelgor(settings={"DarkMode": "0", "StartEmpty": "1"})
    app.menu("File", "New Model...")
    dialog = app.window("Model Settings")
    dialog.field("Time unit").set_text("Year")
    dialog.field("TIME STEP").set_text("0.25")
    shown = a11y.wait_for(lambda: dialog.field("SAVEPER").text == "0.25" or None,
                          "SAVEPER to show the TIME STEP typed", timeout=5)
    t.screenshot("new_model_saveper")
    refused_zero_step(app, dialog, "New Model")

    draw(app)
    editor = open_editor(app, POPULATION)
    app.activate(editor)
    rate = text_boxes(editor)[0]
    left, top, width, height = rate.extents()
    click_at(left + width // 2, top + height // 2)
    app.key("ctrl+a")
    app.key("ctrl+c")
    written = a11y.wait_for(lambda: clipboard() or None, "the rate of change on the clipboard", timeout=5)
    if written.strip() != "births-deaths":
        raise a11y.Failure(f"the stock's rate of change starts as {written!r}, not from its flows")
    combo = editor.field("Units").parent
    left, top, width, height = combo.extents()
    click_at(left + width - height // 2, top + height // 2)
    items = a11y.wait_for(lambda: [n.name for n in combo.find_all(("menu item",)) if n.name] or None,
                          "the units drop-down's items", timeout=10)
    if items != ["Dmnl", "Year"]:
        raise a11y.Failure(f"the units drop-down offers {items}")
    t.screenshot("units_drop_down")
    app.key("Escape")
    # an initial value, and the editor closes on the equation as written
    initial = text_boxes(editor)[1]
    left, top, width, height = initial.extents()
    click_at(left + width // 2, top + height // 2)
    app.type("1000")
    app.key("Escape")
    app.window_gone(editor)

    app.menu("Model", "Settings...")
    refused_zero_step(app, app.window("Model Settings"), "Model Settings")
    app.menu("File", "Exit")
    question = app.window("Question", timeout=15)
    question.button("No").click()
    app.wait_exit()


def sensitivity(t):
    folder = os.path.join(t.work, "growth")
    os.makedirs(folder)
    model = os.path.join(folder, "growth.mdl")
    with open(model, "w", encoding="utf-8") as out:
        out.write(GROWTH)
    with open(os.path.join(folder, "grid.ysc"), "w", encoding="utf-8") as out:
        out.write("3,G,1234,,0\ngrowth rate=VECTOR(0,0.2,0.1)\n")
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="growth.mdl")
    app.menu("Simulate", "Simulate...")
    dialog = app.window("Simulate")
    app.key("Down", "Down", "Down", "Down")
    dialog.field("Control file").set_text("grid.ysc")
    if dialog.field("Save list").text:
        raise a11y.Failure("the model names a save list already")
    dialog.button("Sensitivity").click()
    lists = app.window("Save List", timeout=15)
    ticks = a11y.wait_for(lambda: [n for n in lists.find_all(("check box", "table cell", "list item"))
                                   if n.name in ("Stock", "Twice", "growth rate")] or None,
                          "the save list's variables", timeout=10)
    t.screenshot("save_list_offered")
    done = lists.find(("push button",), "OK") or lists.find(("push button",), "Done")
    done.click()
    save_through_dialog(app, "Save the save list as", "keep.lst")
    saved = os.path.join(folder, "keep.lst")
    a11y.wait_for(lambda: os.path.exists(saved), "the save list to be written", timeout=15)
    with open(saved, encoding="utf-8") as source:
        names = source.read().splitlines()
    if not {"Stock", "Twice"} <= set(names):
        raise a11y.Failure(f"the offered save list holds {names}")
    run_file = os.path.join(folder, "Current.ydfx")

    def ended():
        return (os.path.exists(run_file) and not dialog.showing
                and not [w for w in app.windows() if w.name.startswith("Simulating") or w.name.startswith("Sensitivity")])
    a11y.wait_for(ended, "the sensitivity runs to write Current.ydfx", timeout=60)
    t.screenshot("sensitivity_done")
    app.key("ctrl+s", window=app.main)
    exit_cleanly(app)


def test(t):
    new_model(t)
    sensitivity(t)


if __name__ == "__main__":
    a11y.run(test)
