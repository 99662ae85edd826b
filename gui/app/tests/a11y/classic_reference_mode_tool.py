"""The Reference Mode tool of a classic model window: chosen on the sketch's palette (its
twelfth entry, no longer greyed), a click on a variable's word starts a reference mode for
it; a model without reference-mode sets first asks for the new set's name, and Cancel
there edits nothing. Named, the set is made and the reference mode is drawn in the lookup
dialog over time from INITIAL TIME to FINAL TIME (0 to 10 months by 0.5): two clicks on
the plot a quarter and three quarters across, halfway up the value axis of 0 to 100, give
the points (2.5, 50) and (7.5, 50), which Ctrl+S writes as the set's lines. The set is written as its run beside the model, so
the live mode starts with the second run field naming it."""
import time
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import CLASSIC, exit_cleanly, in_front, save_with_keys, sketch_pane
from classic_toolbar import Toolbar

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
    # its frame names the question too
    if prompt.name != question:
        raise a11y.Failure(f"the prompt for the set's name is titled {prompt.name!r}")
    if prompt.field(question).text != "ReferenceMode":
        raise a11y.Failure(f"the set's name is offered as {prompt.field(question).text!r}")
    t.screenshot("classic_refmode_set_name")
    prompt.button("Cancel").click()
    app.window_gone(prompt)

    click_at(x0 + BIRTHS[0], y0 + BIRTHS[1])
    prompt = a11y.wait_for(lambda: next((w for w in app.windows() if w.find(("label",), question)), None),
                           "the prompt for the new set's name again", 10)
    prompt.field(question).set_text("history")
    prompt.button("OK").click()
    dialog = app.window(contains="births")
    whole = dialog.extents()
    # the dialog's client area, inside the frame the window manager draws, is no plot
    plots = [p.extents() for p in dialog.find_all(("panel",)) if p.showing and p.extents()[2] < whole[2] - 10]
    if len(plots) != 1:
        raise a11y.Failure(f"the reference-mode dialog shows {len(plots)} drawn panels, not one plot")
    px, py, width, height = plots[0]
    for across in (width // 4, width * 3 // 4):
        click_at(px + across, py + height // 2)
        time.sleep(0.3)
    t.screenshot("classic_refmode_drawn")
    dialog.button("OK").click()
    app.window_gone(dialog)

    save_with_keys(app, model)
    with open(model, encoding="utf-8") as f:
        lines = [line for line in f.read().splitlines() if line.startswith(("31:", "32:", "33:"))]
    if lines != ["31:1,history", "32:2,births", "33:(2.5,50),(7.5,50),"]:
        raise a11y.Failure(f"the saved reference mode is {lines}")
    t.run_cli("check", model)

    # the set is written as its run beside the model, which the second run field names
    # now: the live mode compares with it
    bar = Toolbar(t, app)
    idle = bar.picture("idle")
    bar.click("live")
    a11y.wait_for(lambda: app.find_window("Error") or bar.picture("live") != idle, "the live mode to start", 30)
    if app.find_window("Error"):
        raise a11y.Failure("the live mode could not start after the reference mode was drawn")
    if not os.path.exists(os.path.join(t.work, "history.ydfx")):
        raise a11y.Failure("the set's run history.ydfx was not written")
    bar.click("leave live")
    a11y.wait_for(lambda: bar.picture("live_left") == idle, "the idle toolbar after leaving live", 10)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
