"""Model > Settings... opened with real clicks: FINAL TIME changed in the modal dialog and
Cancel pressed leaves the model as it was (the dialog shows the old value again, there is
nothing to undo, Exit asks nothing and the equations and sketch on disk are as they
were); Edit's Undo and Simulate's Stop Live
Simulation show disabled once their menus are open, Select All enabled. The dialog's
notebook goes without the toolkit's critical warnings (each of its pages gave one)."""
import os
import shutil

import pelgor_a11y as a11y

SETTINGS_MARK = ":L\x7f<%^E!@"  # the line that opens the settings block


def model_part(path):
    """The model file's equations and sketch: its text before the settings block."""
    with open(path, encoding="utf-8", errors="replace") as source:
        return source.read().split(SETTINGS_MARK)[0]


def open_settings(app):
    app.menu("Model", "Settings...")
    return app.window("Model Settings")


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    before = model_part(model)

    app = t.start_pelgor(model, title="model.mdl")
    app.expect_menu_states([(("Edit", "Undo"), False), (("Edit", "Select All"), True),
                            (("Simulate", "Stop Live Simulation"), False)])

    dialog = open_settings(app)
    final_time = dialog.field("FINAL TIME")
    if final_time.text != "30":
        raise a11y.Failure(f"FINAL TIME shows {final_time.text!r}, the model says 30")
    final_time.set_text("99")
    t.screenshot("settings_changed")
    dialog.button("Cancel").click()
    app.window_gone(dialog)

    dialog = open_settings(app)
    shown = dialog.field("FINAL TIME").text
    if shown != "30":
        raise a11y.Failure(f"after Cancel FINAL TIME shows {shown!r}")
    dialog.button("Cancel").click()
    app.window_gone(dialog)
    app.expect_menu_states([(("Edit", "Undo"), False)])
    if "*" in app.main.name:
        raise a11y.Failure(f"the model is marked changed after Cancel: {app.main.name!r}")

    # nothing to save: Exit ends without a question. Closing rewrites the settings block
    # at the end of the file, so only what comes before it is compared.
    app.exit_cleanly()
    if model_part(model) != before:
        raise a11y.Failure("the equations or the sketch in the model file changed")
    warnings = app.toolkit_warnings()
    if warnings:
        raise a11y.Failure(f"the toolkit warned {len(warnings)} times, first: {warnings[0]}")


if __name__ == "__main__":
    a11y.run(test)
