"""Runs Compare on the classic road, of two runs of the two-stock model that pelgor-cli made
with the transfer fraction 0.04 and 0.14, loaded on the control panel's Datasets page: the
log names each run loaded once, with its title; the compare window lists the constant with
its two values as they were written (0.14 and 0.04, not 0.039999999), which Edit > Copy
puts on the clipboard, and draws them apart."""
import os
import shutil
import subprocess
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import (CLASSIC, close_control_panel, exit_cleanly, in_front, palette_of, tool_point,
                            window_menu_labels)

LIST_ROLES = ("table", "list", "tree table", "tree")
ROW_ROLES = ("table cell", "list item", "tree item")
RUNS = (("first", "0.04"), ("second", "0.14"))


def clipboard_text():
    out = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True)
    return out.stdout.decode("utf-8", "replace") if out.returncode == 0 else None


def test(t):
    with open(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), encoding="utf-8") as source:
        text = source.read()
    for run, fraction in RUNS:
        folder = os.path.join(t.work, run)
        os.makedirs(folder)
        copy = os.path.join(folder, "model.mdl")
        with open(copy, "w", encoding="utf-8") as out:
            out.write(text.replace("transfer fraction = 0.1\n", f"transfer fraction = {fraction}\n"))
        t.run_cli("run", copy, "--run", run)
        shutil.copy(os.path.join(folder, run + ".ydfx"), t.work)
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor(model, title="model.mdl")
    in_front(app, "model.mdl")

    app.menu("Output Windows", "Control Panel")
    panel = app.window("Control Panel")
    panel.tab("Datasets").click()
    available = panel.wait(LIST_ROLES, "Run files", what="the list of run files")
    loaded = panel.wait(LIST_ROLES, "Loaded runs", what="the list of loaded runs")
    for run, _ in RUNS:
        available.row(run + ".ydfx").click()
        panel.button("Load >>").click()
        a11y.wait_for(lambda: run + ".ydfx" in [r.name for r in loaded.find_all(ROW_ROLES)],
                      f"{run}.ydfx among the loaded runs", 15)
    close_control_panel(panel)
    # each run named once, with the title pelgor-cli gave it
    said = [line for line in app.output_lines("Loaded ") if ".ydfx" in line]
    for run, _ in RUNS:
        lines = [line for line in said if f"{run}.ydfx" in line]
        if len(lines) != 1 or f"({run}.ydfx)" in lines[0] or not lines[0].endswith("From model.mdl"):
            raise a11y.Failure(f"the log says {said!r} of {run}.ydfx")

    before = set(window_menu_labels(app))
    click_at(*tool_point(app, palette_of(app), "Runs Compare"))
    a11y.wait_for(lambda: set(window_menu_labels(app)) - before, "the Runs Compare window in the Window menu", 15)
    time.sleep(1)
    t.screenshot("classic_runs_compare")
    subprocess.run(["xclip", "-selection", "clipboard", "-i", "/dev/null"], check=True)
    app.open_menu("Edit", "Copy").click()
    a11y.wait_for(lambda: clipboard_text(), "the listing on the clipboard", 10)
    listing = clipboard_text().replace("\r\n", "\n")
    if "\ntransfer fraction\tConstant\tvalue\t\t0.14\t0.04\t\n" not in listing:
        raise a11y.Failure(f"the listing does not give the constant as written: {listing!r}")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
