"""Simulate > Simulate... chosen with real clicks in a pelgor started on a model with a
settings file on disk: the dialog's Simulate button runs the model, and the run file
holds, at every saved time, the values of pelgor-cli's run of the same model."""
import os
import shutil

import pelgor_a11y as a11y


def read_table(path):
    """A tab-separated table as its header and rows of fields (blank ends dropped)."""
    with open(path, encoding="utf-8") as source:
        lines = [line.rstrip("\n").rstrip("\t").split("\t") for line in source if line.strip()]
    if not lines:
        raise a11y.Failure(f"{path} holds no table")
    return lines[0], lines[1:]


def compare_tables(gui_path, cli_path):
    gui_header, gui_rows = read_table(gui_path)
    cli_header, cli_rows = read_table(cli_path)
    if gui_header != cli_header:
        raise a11y.Failure(f"the run saved other variables: {gui_header} against {cli_header}")
    if len(gui_rows) != len(cli_rows):
        raise a11y.Failure(f"the run saved {len(gui_rows)} times, pelgor-cli's {len(cli_rows)}")
    for gui_row, cli_row in zip(gui_rows, cli_rows):
        for name, gui_value, cli_value in zip(gui_header, gui_row, cli_row):
            if float(gui_value) != float(cli_value):
                raise a11y.Failure(f"at time {gui_row[0]} {name} is {gui_value}, pelgor-cli says {cli_value}")


def copies_for_gui_and_cli(t, source):
    """The model copied into t.work/gui, where pelgor opens it, and t.work/cli, where
    pelgor-cli runs it; the gui copy's path and its run file's."""
    for folder in ("gui", "cli"):
        os.makedirs(os.path.join(t.work, folder))
        shutil.copy(source, os.path.join(t.work, folder, "model.mdl"))
    return os.path.join(t.work, "gui", "model.mdl"), os.path.join(t.work, "gui", "Current.ydfx")


def run_and_match_cli(t, app, dialog, run_file):
    """Presses the open Simulate dialog's Simulate button and waits for the run to end (its
    file there, neither the dialog nor the progress window left); then the run file must
    hold the values of pelgor-cli's run of t.work/cli/model.mdl."""
    dialog.button("Simulate").click()

    def ended():
        return (os.path.exists(run_file) and not dialog.showing
                and not [w for w in app.windows() if w.name == "Simulating"])
    a11y.wait_for(ended, "the run to write Current.ydfx and its windows to close", timeout=60)
    t.screenshot("after_run")
    t.run_cli("table", run_file, os.path.join(t.work, "gui.tab"))
    t.run_cli("run", os.path.join(t.work, "cli", "model.mdl"), "--table", os.path.join(t.work, "cli.tab"))
    compare_tables(os.path.join(t.work, "gui.tab"), os.path.join(t.work, "cli.tab"))


def test(t):
    model, run_file = copies_for_gui_and_cli(t, os.path.join(t.testdata, "models", "gui_two_stocks.mdl"))

    app = t.start_pelgor(model, title="model.mdl")
    app.menu("Simulate", "Simulate...")
    dialog = app.window("Simulate")
    run_name = dialog.field("Run name")
    if run_name.text != "Current":
        raise a11y.Failure(f"the run name is {run_name.text!r}, not the settings' Current")
    t.screenshot("simulate_dialog")
    run_and_match_cli(t, app, dialog, run_file)

    # a run leaves the model unchanged; were a save question asked, No would end
    status = app.exit_answering_no()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


if __name__ == "__main__":
    a11y.run(test)
