"""A model file whose text cannot be read (a NUL byte among its bytes), opened in the
classic windows: the question whether to keep it names the reason; kept, Ctrl+S asks
before it writes what was kept over the file, No leaves the file's bytes as they were, Yes
writes the model, and a save after that asks nothing more."""
import os
import time

import pelgor_a11y as a11y
from classic_screen import CLASSIC, exit_cleanly, in_front, sketch_key

DAMAGED = b"abc\x00def\x01\x02 garbage\n"


def labels(box):
    return " ".join(label.name for label in box.find_all(("label",)))


def question_saying(app, *texts):
    asked = a11y.wait_for(lambda: app.find_window("Question"), f"a question saying {texts[0]!r}", 15)
    said = labels(asked)
    for text in texts:
        if text not in said:
            raise a11y.Failure(f"the question does not say {text!r}: {said!r}")
    return asked


def answer(app, box, button):
    box.button(button).click()
    app.window_gone(box)


def test(t):
    model = os.path.join(t.work, "damaged.mdl")
    with open(model, "wb") as out:
        out.write(DAMAGED)
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor(model)
    keep = question_saying(app, "cannot be read whole", "holds a NUL byte", "Keep it anyway?")
    t.screenshot("classic_unreadable_keep_question")
    answer(app, keep, "Yes")
    in_front(app, "damaged.mdl")

    sketch_key(app, "ctrl+s")
    over = question_saying(app, "could not be read", "Save over the file anyway?")
    t.screenshot("classic_unreadable_save_question")
    answer(app, over, "No")
    time.sleep(1)  # a save that comes all the same would have written by now
    with open(model, "rb") as kept:
        if kept.read() != DAMAGED:
            raise a11y.Failure("No at the question wrote over the file")

    sketch_key(app, "ctrl+s")
    answer(app, question_saying(app, "Save over the file anyway?"), "Yes")
    a11y.wait_for(lambda: open(model, "rb").read().startswith(b"{UTF-8}"), "Yes to write the model over the file", 15)
    # what is in the file now is the model: the next save asks nothing
    before = os.path.getmtime(model)
    time.sleep(1.1)
    sketch_key(app, "ctrl+s")
    a11y.wait_for(lambda: app.find_window("Question") or os.path.getmtime(model) != before, "the next save", 15)
    if app.find_window("Question"):
        raise a11y.Failure(f"the save after Yes asks again: {labels(app.find_window('Question'))!r}")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
