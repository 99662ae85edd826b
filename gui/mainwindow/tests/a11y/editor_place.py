"""The equation editor pane's place, in a fresh pelgor with a settings file on disk: opened
with the equation tool on a word near the sketch's left, it floats at the pointer, beside
the word and not over it (nor over the sketch's top-left, where it stood before); on a word
near the right edge it floats on the word's left."""
import os

import pelgor_a11y as a11y
from a11y_nodes import click_at
from window_steps import exit_cleanly

WORDS = {"alpha": (150, 200), "omega": (1350, 200)}
MODEL = """{UTF-8}
alpha = 1 ~~|
omega = 2 ~~|
INITIAL TIME = 0 ~ Month ~|
FINAL TIME = 10 ~ Month ~|
TIME STEP = 1 ~ Month ~|
SAVEPER = TIME STEP ~ Month ~|
\\\\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*View 1
$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0
""" + "".join(f"10,{i + 1},{name},{x},{y},30,10,8,3,0,0,-1,0,0,0\n"
              for i, (name, (x, y)) in enumerate(WORDS.items())) + "///---\\\\\\\n"
HALF = (30, 10)


def meets(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def test(t):
    model = os.path.join(t.work, "words.mdl")
    with open(model, "w", encoding="utf-8") as out:
        out.write(MODEL)
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="words.mdl")
    panel = app.main.find(("scroll pane",)).find(("panel",))
    px, py, _, _ = panel.extents()

    def word_box(name):
        x, y = WORDS[name]
        return px + x - HALF[0], py + y - HALF[1], 2 * HALF[0], 2 * HALF[1]

    def open_on(name):
        x, y = WORDS[name]
        app.activate(app.main)
        app.key("t", window=app.main)
        click_at(px + x, py + y)
        editor = app.window("Equation Editor")
        a11y.wait_for(lambda: editor.field("Name").text == name or None, f"the editor to show {name}", timeout=10)
        return editor, (px + x, py + y)

    def clear_of(editor, name, shot):
        def settled():
            box = editor.extents()
            return box if box[2] > 0 and not meets(box, word_box(name)) else None
        try:
            box = a11y.wait_for(settled, f"the editor to leave {name} clear", timeout=10)
        except a11y.Failure:
            t.screenshot(shot)
            raise a11y.Failure(f"the editor {editor.extents()} covers {name} {word_box(name)}")
        t.screenshot(shot)
        return box

    def close(editor):
        app.key("Escape", window=editor)
        app.window_gone(editor)

    editor, (cx, cy) = open_on("alpha")
    box = clear_of(editor, "alpha", "editor_left")
    if abs(box[1] - (cy - 20)) > 60:
        raise a11y.Failure(f"the editor's top {box[1]} is not at the pointer ({cy})")
    if box[0] <= px + 5 and box[1] <= py + 5:
        raise a11y.Failure(f"the editor {box} floats over the sketch's top-left corner")
    close(editor)

    editor, (cx, cy) = open_on("omega")
    box = clear_of(editor, "omega", "editor_right")
    if box[0] + box[2] > cx:
        raise a11y.Failure(f"on a word near the right edge the editor {box} is not on its left")
    close(editor)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
