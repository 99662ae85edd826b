"""The Reference Mode tool of a classic model window: chosen on the sketch's palette (its
twelfth entry, no longer greyed), a click on a variable's word starts a reference mode for
it; a model without reference-mode sets first asks for the new set's name, and Cancel
there edits nothing."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import CLASSIC, exit_cleanly, in_front, sketch_pane

BIRTHS = (150, 200)
PALETTE_ENTRY = 64  # the width of a palette entry, as the palette draws it


def test(t):
    model = os.path.join(t.work, "refmode.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_chooser.mdl"), model)
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor(model, title="refmode.mdl")
    in_front(app, "refmode.mdl")
    x0, y0, _, _ = sketch_pane(app).extents()

    click_at(x0 + 2 + 11 * PALETTE_ENTRY + PALETTE_ENTRY // 2, y0 - 14)
    t.screenshot("classic_refmode_tool_chosen")
    click_at(x0 + BIRTHS[0], y0 + BIRTHS[1])
    question = "Name of the reference-mode set"  # the prompt says it above its field
    prompt = a11y.wait_for(lambda: next((w for w in app.windows() if w.find(("label",), question)), None),
                           "the prompt for the new set's name", 10)
    if prompt.field(question).text != "ReferenceMode":
        raise a11y.Failure(f"the set's name is offered as {prompt.field(question).text!r}")
    t.screenshot("classic_refmode_set_name")
    prompt.button("Cancel").click()
    app.window_gone(prompt)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
