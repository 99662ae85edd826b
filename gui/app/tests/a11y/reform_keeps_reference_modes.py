"""Model > Reform and Clean... with the variables sorted by name, in a fresh pelgor with a
settings file on disk: the rebuilt model's symbols lie elsewhere, yet its reference-mode
set still names the stock it was made for, as the model saved afterwards shows."""
import os
import shutil

import pelgor_a11y as a11y


def set_lines(path):
    with open(path, encoding="utf-8") as source:
        return [line.rstrip("\n") for line in source if line.startswith(("31:", "32:", "33:"))]


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "files_settings.mdl"), model)
    before = set_lines(model)
    if "32:3,Stock" not in before:
        raise a11y.Failure(f"the fixture's set is not the stock's: {before}")
    app = t.start_pelgor(model, title="model.mdl")
    app.menu("Model", "Reform and Clean...")
    dialog = app.window("Reform and Clean")
    dialog.radio_button("Sorted by name within each group").click()
    t.screenshot("reform_dialog")
    dialog.button("OK").click()
    app.window_gone(dialog)

    stamp = os.stat(model).st_mtime_ns
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: os.stat(model).st_mtime_ns != stamp, "Ctrl+S to write the model", timeout=20)
    after = set_lines(model)
    if after != before:
        raise a11y.Failure(f"the reference-mode set changed in the reform: {before} became {after}")
    app.exit_cleanly()


if __name__ == "__main__":
    a11y.run(test)
