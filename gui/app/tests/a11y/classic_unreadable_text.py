"""Files whose text cannot be read whole, opened in the classic windows: a text with a NUL
byte among its bytes, and 30,000 bytes of a binary named as model text. The question
whether to keep one names the reason; kept, Ctrl+S does not write what was kept over the
file but opens the save chooser. Cancelled, the file stays as it was; the file itself
chosen there, the program asks before it writes over it, and No leaves it; another name
writes the model there, the window goes on under that name, and a save after that asks
nothing more."""
import os
import time

import pelgor_a11y as a11y
from classic_screen import CLASSIC, exit_cleanly, in_front, save_in_chooser, sketch_key

DAMAGED = b"abc\x00def\x01\x02 garbage\n"
# a binary's bytes: NULs, bytes above 127 and now and then the marks that end an equation
BINARY = (b"\x7fELF\x02\x01\x01\x00\x00\x00\x00 head = \x00\x00\xe0\x03\x1f ~ \x00\x00 | \n" +
          bytes(range(256)) * 2 + b"\x00\x00\x00 | x\x00\x00~\x00|\n") * 50
BINARY = BINARY[:30000]
SAVE_AS = "Save model as"


def question_saying(app, *texts):
    asked = a11y.wait_for(lambda: app.find_window("Question"), f"a question saying {texts[0]!r}", 15)
    said = asked.said
    for text in texts:
        if text not in said:
            raise a11y.Failure(f"the question does not say {text!r}: {said!r}")
    return asked


def answer(app, box, button):
    box.button(button).click()
    app.window_gone(box)


def keep(app, name, reason):
    """Yes to the question whether to keep NAME, which names REASON; a question about the
    file's character set, when asked first, is answered No (read the file as it is)."""
    for _ in range(3):
        asked = a11y.wait_for(lambda: app.find_window("Question"), f"the question whether to keep {name}", 30)
        said = a11y.wait_for(lambda: asked.said.strip(), "the question's text", 10)
        if "Keep it anyway?" in said:
            if name not in said or reason not in said:
                raise a11y.Failure(f"the keep question does not name {name} and {reason!r}: {said!r}")
            answer(app, asked, "Yes")
            return
        answer(app, asked, "No")
    raise a11y.Failure(f"no question whether to keep {name}")


def expect_bytes(path, content, what):
    with open(path, "rb") as kept:
        if kept.read() != content:
            raise a11y.Failure(f"{what} wrote over {os.path.basename(path)}")


def save_goes_to_the_chooser(t, app, model, content):
    """Ctrl+S opens the save chooser; Escape there writes nothing."""
    sketch_key(app, "ctrl+s")
    chooser = app.window(SAVE_AS)
    t.screenshot(f"{os.path.basename(model)}_save_chooser")
    app.activate(chooser)
    app.key("Escape")
    app.window_gone(chooser)
    time.sleep(1)  # a save that comes all the same would have written by now
    expect_bytes(model, content, "Ctrl+S, then Escape")


def test(t):
    t.write_settings(dict(CLASSIC))

    # 30,000 bytes of a binary: Ctrl+S does not cut the file to what could be kept
    binary = os.path.join(t.work, "binary.mdl")
    with open(binary, "wb") as out:
        out.write(BINARY)
    app = t.start_pelgor(binary)
    keep(app, "binary.mdl", "syntax errors")
    in_front(app, "binary.mdl")
    save_goes_to_the_chooser(t, app, binary, BINARY)
    exit_answering_no(app)

    model = os.path.join(t.work, "damaged.mdl")
    with open(model, "wb") as out:
        out.write(DAMAGED)
    app = t.start_pelgor(model)
    keep(app, "damaged.mdl", "holds a NUL byte")
    t.screenshot("classic_unreadable_keep_question")
    in_front(app, "damaged.mdl")
    save_goes_to_the_chooser(t, app, model, DAMAGED)

    # the file itself chosen: asked, and No leaves it
    sketch_key(app, "ctrl+s")
    chooser = app.window(SAVE_AS)
    app.activate(chooser)
    app.key("Return")  # the name it offers is the model's own
    for _ in range(2):
        asked = a11y.wait_for(lambda: app.find_window("Question"), "a question before the file is written over", 15)
        said = a11y.wait_for(lambda: asked.said.strip(), "the question's text", 10)
        if "Save over the file anyway?" in said:
            break
        answer(app, asked, "Yes")  # the chooser's own question whether to replace the file
    else:
        raise a11y.Failure("no question whether to write what was kept over the file")
    t.screenshot("classic_unreadable_save_question")
    answer(app, asked, "No")
    app.window_gone(chooser)
    time.sleep(1)
    expect_bytes(model, DAMAGED, "No at the question")

    # another name: the model goes there, the damaged file stays, and the window follows
    kept = os.path.join(t.work, "kept.mdl")
    sketch_key(app, "ctrl+s")
    app.activate(app.window(SAVE_AS))
    app.key("ctrl+a")
    save_in_chooser(app, SAVE_AS, kept)
    in_front(app, "kept.mdl")
    if not open(kept, "rb").read().startswith(b"{UTF-8}"):
        raise a11y.Failure("kept.mdl holds no model text")
    expect_bytes(model, DAMAGED, "the save under another name")
    # what is in the file now is the model: the next save asks nothing
    before = os.path.getmtime(kept)
    time.sleep(1.1)
    sketch_key(app, "ctrl+s")
    a11y.wait_for(lambda: app.find_window("Question") or app.find_window(SAVE_AS) or os.path.getmtime(kept) != before,
                  "the next save", 15)
    if app.find_window("Question") or app.find_window(SAVE_AS):
        raise a11y.Failure("the save after the save under another name asks again")
    exit_cleanly(app)


def exit_answering_no(app):
    status = app.exit_answering_no()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


if __name__ == "__main__":
    a11y.run(test)
