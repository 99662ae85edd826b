"""A model opened after another, from another folder, runs beside itself, in a fresh pelgor
with its settings file on disk: started on a model in one folder, File > Open Model... opens
a copy of it from a second folder, and Simulate > Simulate... writes the run into the
second folder, none into the first."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_wait import run_and_wait


def test(t):
    source = os.path.join(t.testdata, "models", "gui_two_stocks.mdl")
    first, second = os.path.join(t.work, "first"), os.path.join(t.work, "second")
    for folder, name in ((first, "model.mdl"), (second, "other.mdl")):
        os.makedirs(folder)
        shutil.copy(source, os.path.join(folder, name))

    app = t.start_pelgor(os.path.join(first, "model.mdl"), title="model.mdl")
    app.open_model(os.path.join(second, "other.mdl"))
    a11y.wait_for(lambda: "other.mdl" in app.main.name, "the window's title to name the second model", 20)

    app.menu("Simulate", "Simulate...")
    run_and_wait(app, app.window("Simulate"), "Simulate", os.path.join(second, "Current.ydfx"), "Simulating")
    t.screenshot("after_run")
    if os.path.exists(os.path.join(first, "Current.ydfx")):
        raise a11y.Failure("the run was also written into the first model's folder")
    status = app.exit_answering_no()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with {status}")


if __name__ == "__main__":
    a11y.run(test)
