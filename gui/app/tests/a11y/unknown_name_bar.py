"""A name that is no variable, typed into an equation in the equation editor of a fresh
pelgor with a settings file on disk: Escape tries to store it, the message box says the
name is no variable of the model, and the editor's bar then says the same of the text (it
said what the grammar expected after the operator)."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at

UNKNOWN = "The name average life span is not a variable of this model"
# the fixture's "average lifetime" word (sketch units, pixels at the sketch's zoom of 100)
WORD = (480, 250)


def labels(node):
    return [label.name for label in node.find_all(("label",))]


def test(t):
    model = os.path.join(t.work, "population.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_slider_object.mdl"), model)
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="population.mdl")
    panel = app.main.wait(("scroll pane",), what="the sketch's scroll pane").wait(("panel",), what="the sketch")
    left, top, _, _ = panel.extents()
    # the equation tool (key T) opens the word's variable in the editor
    app.key("t", window=app.main)
    click_at(left + WORD[0], top + WORD[1])
    editor = app.window("Equation Editor", timeout=15)
    # the equation text is drawn: typed into where it stands, below the page's tools
    x, y, width, height = editor.extents()
    click_at(x + width // 2, y + height * 3 // 4)
    app.key("ctrl+a")
    app.type("Population / average life span")
    app.key("Escape")
    box = a11y.wait_for(lambda: app.find_window("Error"), "the message box about the unknown name", 15)
    if not any(UNKNOWN in name for name in labels(box)):
        raise a11y.Failure(f"the message box says {labels(box)}")
    box.button("OK").click()
    app.window_gone(box)
    a11y.wait_for(lambda: any(UNKNOWN in name for name in labels(editor)), "the editor's bar to name the unknown name",
                  10)
    shown = [name for name in labels(editor) if "Expecting" in name]
    if shown:
        raise a11y.Failure(f"the editor still shows the grammar's message {shown}")
    t.screenshot("unknown_name_bar")
    # the text put right, the editor closes
    click_at(x + width // 2, y + height * 3 // 4)
    app.key("ctrl+a")
    app.type("70")
    app.key("Escape")
    app.window_gone(editor, timeout=15)
    app.exit_answering_no()


if __name__ == "__main__":
    a11y.run(test)
