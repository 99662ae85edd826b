"""Another run name chosen after No at the classic question whether to replace a run: the
toolbar's Simulate on a model whose run Current is there asks, No opens the save chooser
for the run's file, and a name chosen there in the model's folder is the run's; Ctrl+S
stores it in the model as a name relative to the model's folder, as a typed one is, so
the model moved to another folder writes that run beside it there, not into the old one."""
import os
import shutil

import pelgor_a11y as a11y
from classic_screen import exit_cleanly, save_in_chooser, save_with_keys, start_after_a_run


def settings_line(path, number):
    """The text of the settings line NUMBER ("9:..." after the settings marker)."""
    with open(path, encoding="utf-8") as model:
        lines = model.read().split(":L<%^E!@", 1)[-1].splitlines()
    return next((line.split(":", 1)[1] for line in lines if line.startswith(f"{number}:")), None)


def test(t):
    app, bar, idle = start_after_a_run(t)
    model = os.path.join(t.work, "model.mdl")
    bar.click("simulate")
    asked = a11y.wait_for(lambda: app.find_window("Question"), "the question whether to replace Current", 15)
    if "exists already" not in asked.said:
        raise a11y.Failure(f"Simulate asks something else: {asked.said!r}")
    asked.button("No").click()
    app.window_gone(asked)
    other = os.path.join(t.work, "other.ydfx")
    app.window("Name of the run data file")
    app.key("ctrl+a")
    save_in_chooser(app, "Name of the run data file", other)
    a11y.wait_for(lambda: bar.picture("after_other_run") == idle, "the run of other to end", 60)
    t.screenshot("run_name_after_no")

    save_with_keys(app, model)
    if settings_line(model, 9) != "other":
        raise a11y.Failure(f"the model stores the run name {settings_line(model, 9)!r}, not other")
    exit_cleanly(app)

    moved = os.path.join(t.work, "moved")
    os.makedirs(moved)
    shutil.move(model, os.path.join(moved, "model.mdl"))
    os.remove(other)
    t.run_cli("run", os.path.join(moved, "model.mdl"))
    if not os.path.exists(os.path.join(moved, "other.ydfx")) or os.path.exists(other):
        raise a11y.Failure("the moved model's run did not go beside it")


if __name__ == "__main__":
    a11y.run(test)
