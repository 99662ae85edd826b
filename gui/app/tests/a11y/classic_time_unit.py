"""The classic model settings' Units for time, changed in a fresh pelgor from Year to the
Month its flows are given in: the built-in Time follows at once, so the analysis palette's
Units Check finds the model's units in agreement, as pelgor-cli's check of the saved
model does."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import CLASSIC, exit_cleanly, in_front, palette_of, save_with_keys, tool_point


def units_check_answer(app):
    """Units Check from the analysis palette, and the text of the box that answers it."""
    click_at(*tool_point(app, palette_of(app), "Units Check"))
    box = a11y.wait_for(lambda: app.find_window("Error") or app.find_window("Information"),
                        "the answer of the units check", 30)
    text = box.said
    box.button("OK").click()
    app.window_gone(box)
    return text


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_time_unit.mdl"), model)
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor(model, title="model.mdl")
    in_front(app, "model.mdl")
    app.menu("Tools", "Model Settings...")
    dialog = app.window("Model Settings")
    unit = dialog.field("Units for time")
    unit.set_text("Month")
    a11y.wait_for(lambda: unit.text == "Month", "Month typed as the units for time", 10)
    dialog.button("OK").click()
    app.window_gone(dialog)

    answer = units_check_answer(app)
    t.screenshot("units_checked")
    if "no problems" not in answer:
        raise a11y.Failure(f"the units check after the change says {answer!r}")
    save_with_keys(app, model)
    t.run_cli("check", "--units", model)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
