"""A word removed from the view alone stays away through undo and redo, in a fresh pelgor with
a settings file on disk: with the move tool, a click on capacity (a cause of crowding
effect), Delete and "Remove from this view only"; then Ctrl+Z brings capacity back as it
was, Ctrl+Y takes it away again, and so does undoing a later step (a word nudged with an
arrow key): no shadow word of capacity comes in its place. What the sketch holds is read
from the model file each Ctrl+S writes."""
import os
import shutil

import pelgor_a11y as a11y
from model_steps import sketch_point

CAPACITY = (600, 420)
BIRTH_RATE = (150, 330)


def capacity_words(app, path):
    """The capacity words of the saved sketch, as (primary, x, y)."""
    before = os.path.getmtime(path)
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: not app.main.name.endswith("*") and os.path.getmtime(path) != before,
                  "the model to be saved", timeout=20)
    with open(path, encoding="utf-8") as source:
        sketch = source.read().split("*View 1", 1)[1]
    words = []
    for line in sketch.splitlines():
        fields = line.split(",")
        if len(fields) > 9 and fields[0] == "10" and fields[2] == "capacity":
            words.append((fields[8] == "3", int(fields[3]), int(fields[4])))
    return words


def expect(app, path, words, what):
    found = capacity_words(app, path)
    if found != words:
        raise a11y.Failure(f"{what}: the sketch holds the capacity words {found}, not {words}")


def test(t):
    model = os.path.join(t.work, "crowding.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_crowding.mdl"), model)
    app = t.start_pelgor(model, title="crowding.mdl")
    app.key("2", window=app.main)
    a11y.click_at(*sketch_point(app, *CAPACITY))
    app.key("Delete")
    question = app.window("Delete the selected objects")
    question.button("Remove from this view only").click()
    app.window_gone(question)
    expect(app, model, [], "removed")

    app.key("ctrl+z", window=app.main)
    expect(app, model, [(True, *CAPACITY)], "undone")
    app.key("ctrl+y", window=app.main)
    t.screenshot("redone")
    expect(app, model, [], "redone")

    a11y.click_at(*sketch_point(app, *BIRTH_RATE))
    app.key("Right", window=app.main)
    app.key("ctrl+z", window=app.main)
    t.screenshot("later_step_undone")
    expect(app, model, [], "a later step undone")
    app.key("ctrl+z", window=app.main)
    expect(app, model, [(True, *CAPACITY)], "the removal undone")


if __name__ == "__main__":
    a11y.run(test)
