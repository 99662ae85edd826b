"""The equation editor's "with Lookup" box, in a fresh pelgor with a settings file on disk (T
and a click on a WITH LOOKUP variable of the sketch open it): a lookup typed as the manual
writes a lookup's points, without the parentheses around them, is taken and saved; one that
does not parse is refused with a message that names the box it is in, the lookup's or the
input's, and the box is framed red until the message is closed."""
import os
import shutil

import pelgor_a11y as a11y
from model_steps import sketch_point
from screen_pixels import pixels


def open_editor(app):
    app.key("T", window=app.main)
    a11y.click_at(*sketch_point(app, 150, 150))  # effect = WITH LOOKUP(Time, ...)
    editor = app.window("Equation Editor")
    return editor, editor.wait(("panel",), name="Look up", what="the with Lookup box")


def framed_red(t, box, shot):
    """Whether the top edge of BOX, its 1-pixel frame, is red in a screenshot."""
    x, y, width, _ = box.extents()
    row = pixels(t.screenshot(shot), x + 5, y, width - 10, 1)[0]
    return sum(1 for r, g, b in row if r > 200 and g < 80 and b < 80) > len(row) // 2


def type_lookup(app, box, text):
    box.click()
    app.key("ctrl+a")
    app.type(text)


def test(t):
    model = os.path.join(t.work, "lookups.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "with_lookup_session.mdl"), model)
    app = t.start_pelgor(model, title="lookups.mdl")

    editor, box = open_editor(app)
    type_lookup(app, box, "[(0,0)-(12,2)],(0,0.5),(12,2)")
    app.key("Escape")
    app.window_gone(editor, timeout=20)  # saved: a refused text keeps the editor open

    editor, box = open_editor(app)
    type_lookup(app, box, "[(0,0)-(12,2)],(0,0.5),(12,")
    app.key("Escape")
    bar = editor.wait(("info bar",), what="the message bar", timeout=20)
    if bar.find(("label",), where=lambda n: 'In the box under "Look up"' in (n.name or "")) is None:
        raise a11y.Failure(f"the message does not name the with Lookup box: {bar.dump()}")
    if not framed_red(t, box, "with_lookup_refused"):
        raise a11y.Failure("the with Lookup box is not framed red")
    bar.button("Close").click()
    a11y.wait_for(lambda: not framed_red(t, box, "message_closed"), "the red frame to go with the message")
    type_lookup(app, box, "[(0,0)-(12,2)],(0,0.5),(12,2)")
    # now the input is wrong: the first box is named
    first = editor.wait(("panel",), name="= WITH LOOKUP (", what="the input box")
    first.click()
    app.key("ctrl+End")
    app.type(" *")
    app.key("Escape")
    a11y.wait_for(lambda: bar.find(("label",), where=lambda n: (n.name or "").startswith("In the first box:")),
                  "the message to name the first box", timeout=20)
    first.click()
    app.key("ctrl+End", "BackSpace", "BackSpace")
    app.key("Escape")
    app.window_gone(editor, timeout=20)

    stamp = os.stat(model).st_mtime_ns
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: os.stat(model).st_mtime_ns != stamp, "Ctrl+S to write the model", timeout=20)
    with open(model, encoding="utf-8") as source:
        text = "".join(source.read().split())
    if "effect=WITHLOOKUP(Time,([(0,0)-(12,2)],(0,0.5),(12,2)))" not in text:
        raise a11y.Failure("the saved model lacks the typed lookup in its parentheses")


if __name__ == "__main__":
    a11y.run(test)
