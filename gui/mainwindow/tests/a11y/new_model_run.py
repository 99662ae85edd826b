"""A first model from outside, in two fresh programs with a settings file on disk: one
started with -N, one where File > New Model is accepted with OK on the time bounds its
settings dialog shows (0 to 100 by 1). In each a constant a = 1 is drawn and typed, File >
Save writes it under the name typed over the save dialog's start name (first.mdl stays
first.mdl), and Simulate runs it at once from 0 to 100, as pelgor-cli runs the saved file;
ending the program leaves the file as saved. The screenshots new_model_first_run.png and
new_model_second_run.png show the runs (the status bar names the finished run)."""
import filecmp
import os
import shutil

import pelgor_a11y as a11y
from model_steps import draw_constant, run_table, save_new_model, simulate
from window_steps import exit_cleanly


def run_and_compare(t, app, folder, name, shot):
    model = save_new_model(app, folder, name)
    saved = os.path.join(t.work, "saved_" + name)
    shutil.copy2(model, saved)
    simulate(app, os.path.join(folder, "Current.ydfx"))
    t.screenshot(shot)
    header, rows = run_table(t, os.path.join(folder, "Current.ydfx"), os.path.join(t.work, name + ".gui.tab"))
    cli_folder = os.path.join(t.work, "cli_" + name)
    os.makedirs(cli_folder)
    shutil.copy(model, cli_folder)
    t.run_cli("run", os.path.join(cli_folder, name), "--table", os.path.join(t.work, name + ".cli.tab"))
    if not filecmp.cmp(os.path.join(t.work, name + ".gui.tab"), os.path.join(t.work, name + ".cli.tab"), shallow=False):
        raise a11y.Failure(f"the run of {name} differs from pelgor-cli's")
    times = [row[0] for row in rows]
    if times != [float(i) for i in range(101)]:
        raise a11y.Failure(f"{name} ran over the times {times[:3]} ... {times[-3:]}, not 0 to 100 by 1")
    exit_cleanly(app)
    if not filecmp.cmp(saved, model, shallow=False):
        raise a11y.Failure(f"ending the program changed {name}")


def test(t):
    first = os.path.join(t.work, "first")
    second = os.path.join(t.work, "second")
    os.makedirs(first)
    os.makedirs(second)

    app = t.start_pelgor("-N", title="Untitled")
    draw_constant(app, "a", "1")
    run_and_compare(t, app, first, "first.mdl", "new_model_first_run")

    app = t.start_pelgor("-N", title="Untitled")
    app.menu("File", "New Model...")
    dialog = app.window("Model Settings")
    shown = [dialog.field(name).text for name in ("INITIAL TIME", "FINAL TIME")]
    if shown != ["0", "100"]:
        raise a11y.Failure(f"the new model's settings show INITIAL TIME and FINAL TIME {shown}")
    t.screenshot("new_model_settings")
    dialog.button("OK").click()
    app.window_gone(dialog)
    draw_constant(app, "a", "1")
    run_and_compare(t, app, second, "second.mdl", "new_model_second_run")


if __name__ == "__main__":
    a11y.run(test)
