"""The simulation set-up from outside, in a pelgor started on the calibration model (Stock =
INTEG(k, 0), k = 1, observed = 3 Time; the optimization's payoff and control files beside
it) with a settings file on disk: Simulate > Simulate..., a click on the constant k on the
sketch opens its value editor showing 1, 2 typed there and the dialog's Simulate button run
the model with k = 2 (Stock = 2 Time); then the set-up again and its Optimize button
calibrate k to 3 and run with it (Stock = 3 Time). The editor's screenshot is
setup_constant_editor.png."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_wait import run_and_wait
from a11y_nodes import run_xdotool


def stock_column(t, run_file, name):
    """Stock at every saved time of the run file, through pelgor-cli's table."""
    table = os.path.join(t.work, name)
    t.run_cli("table", run_file, table)
    with open(table, encoding="utf-8") as source:
        rows = [line.rstrip("\n").rstrip("\t").split("\t") for line in source if line.strip()]
    column = rows[0].index("Stock")
    return [float(row[column]) for row in rows[1:]]


def expect_stock(values, k, what):
    if len(values) != 11 or any(abs(v - k * i) > 1e-4 for i, v in enumerate(values)):
        raise a11y.Failure(f"{what}: Stock is {values}, not {k} Time at 0 to 10")


def test(t):
    models = os.path.join(t.testdata, "models")
    for name in ("gui_calibration.mdl", "gui_calibration.ypd", "gui_calibration.yoc"):
        shutil.copy(os.path.join(models, name), os.path.join(t.work, name))
    model = os.path.join(t.work, "gui_calibration.mdl")
    run_file = os.path.join(t.work, "Current.ydfx")

    app = t.start_pelgor(model, title="gui_calibration.mdl")
    sx, sy, _, _ = app.main.find(["scroll pane"]).extents()
    ox, oy = sx, sy + 3  # the sketch's origin

    app.menu("Simulate", "Simulate...")
    dialog = app.window("Simulate")
    # the dialog opens over the sketch: moved off k's word, at (150, 300) of the sketch
    run_xdotool("windowmove", run_xdotool("search", "--onlyvisible", "--name", "^Simulate$").split()[0], "600", "640")
    a11y.wait_for(lambda: dialog.extents()[0] >= 500, "the set-up to move off the sketch", timeout=10)
    a11y.click_at(ox + 150, oy + 300)
    editor = a11y.wait_for(lambda: app.main.find(["text"], where=lambda n: n.text == "1"),
                           "the value editor over k showing 1", timeout=10)
    editor.set_text("2")
    t.screenshot("setup_constant_editor")
    app.key("Return")
    a11y.wait_for(lambda: not app.main.find(["text"], where=lambda n: n.text == "2"),
                  "the value editor to close", timeout=10)
    run_and_wait(app, dialog, "Simulate", run_file, "Simulating")
    expect_stock(stock_column(t, run_file, "typed.tab"), 2, "the run with the typed k")

    app.menu("Simulate", "Simulate...")
    dialog = app.window("Simulate")
    run_and_wait(app, dialog, "Optimize", run_file, "Optimization")
    expect_stock(stock_column(t, run_file, "optimized.tab"), 3, "the optimized run")

    status = app.exit_answering_no()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


if __name__ == "__main__":
    a11y.run(test)
