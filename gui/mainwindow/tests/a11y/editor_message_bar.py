"""The equation editor's message bar takes its own room, in a fresh pelgor with a settings
file on disk: T and a click on a constant open it; a text that does not parse, refused at
Escape, shows its reason in the bar, which lies below the page's tool bar and above the
equation's text, over neither."""
import os
import shutil

import pelgor_a11y as a11y
from model_steps import sketch_point


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), model)
    app = t.start_pelgor(model, title="model.mdl")
    app.key("T", window=app.main)
    a11y.click_at(*sketch_point(app, 270, 330))  # production rate
    editor = app.window("Equation Editor")
    text = editor.wait(("panel",), name="=", what="the equation's text")
    # the page's tool bar: the row of the panel right under the type choice
    kind = editor.choice("Type")
    tools = editor.wait(("panel",), what="the page's tool bar",
                        where=lambda n: n.extents()[1] > kind.extents()[1] + kind.extents()[3] - 2 and
                        n.extents()[1] < text.extents()[1] and n.extents()[3] < 60)
    text.click()
    app.key("End")
    app.type(" + * 2")
    app.key("Escape")
    bar = editor.wait(("info bar",), what="the message bar", timeout=20)
    t.screenshot("editor_message_bar")
    if bar.find(("label",), where=lambda n: "Expecting" in (n.name or "")) is None:
        raise a11y.Failure(f"the bar does not give the reason: {bar.dump()}")
    _, bar_top, _, bar_height = bar.extents()
    _, tools_top, _, tools_height = tools.extents()
    _, text_top, _, _ = text.extents()
    if bar_top < tools_top + tools_height:
        raise a11y.Failure(f"the bar (from y {bar_top}) covers the tool bar (to y {tools_top + tools_height})")
    if bar_top + bar_height > text_top:
        raise a11y.Failure(f"the bar (to y {bar_top + bar_height}) covers the text (from y {text_top})")


if __name__ == "__main__":
    a11y.run(test)
