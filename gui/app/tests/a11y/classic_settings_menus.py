"""The classic model dialogs of the Tools menu in a fresh pelgor: Tools > Model Settings...
shows the time bounds and its other tabs, Cancel leaves the model file alone; Tools > Text
Format... and Tools > Reform and Clean... open their dialogs, and the reformed model saves
and checks."""
import os
import shutil
import time

import pelgor_a11y as a11y
from classic_screen import CLASSIC, exit_cleanly, in_front


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_dialogs.mdl"), model)
    with open(model, "rb") as original:
        read = original.read()
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor(model, title="model.mdl")
    in_front(app, "model.mdl")

    app.menu("Tools", "Model Settings...")
    dialog = app.window("Model Settings")
    for name in ("Time Bounds", "Info", "Reference Modes"):
        dialog.tab(name)
    final_time = dialog.field("FINAL TIME")
    if final_time.text != "10":
        raise a11y.Failure(f"FINAL TIME shows {final_time.text!r}, the model says 10")
    t.screenshot("model_settings")
    dialog.tab("Info").click()
    dialog.button("Save Data Names...")
    t.screenshot("model_settings_info")
    dialog.button("Cancel").click()
    app.window_gone(dialog)

    app.menu("Tools", "Text Format...")
    dialog = app.window("Text Format")
    if not dialog.radio_button("As UTF-8").checked:
        raise a11y.Failure("a fresh pelgor does not write model text as UTF-8")
    t.screenshot("text_format")
    dialog.button("Cancel").click()
    app.window_gone(dialog)

    app.menu("Tools", "Reform and Clean...")
    dialog = app.window("Reform and Clean")
    t.screenshot("reform_clean")
    dialog.button("OK").click()
    app.window_gone(dialog)
    with open(model, "rb") as unchanged:
        if unchanged.read() != read:
            raise a11y.Failure("the dialogs wrote the model file before a save")

    before = os.path.getmtime(model)
    time.sleep(1.1)
    app.key("ctrl+s")
    a11y.wait_for(lambda: os.path.getmtime(model) != before, "Ctrl+S to save the reformed model", 15)
    t.run_cli("check", model)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
