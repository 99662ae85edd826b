"""Where a newly loaded run goes is one setting, in a fresh pelgor with a settings file on
disk and two runs beside the model: "Last" chosen for "New runs go" on the control panel's
datasets page is what Tools > Preferences..., General, then shows for "A newly loaded run
goes", and "First in the list of runs" chosen there is what the datasets page shows then
and puts the runs it loads next at the front of its loaded runs."""
import os
import shutil

import pelgor_a11y as a11y

LIST_ROLES = ("table", "list", "tree table", "tree")
ROW_ROLES = ("table cell", "list item", "tree item")


def rows_of(node):
    return [row.name for row in node.find_all(ROW_ROLES)]


def choose_row(listed, name):
    """Clicks the row NAME of LISTED until it is chosen: a list filled anew after a load
    may be filled once more a moment later, which forgets a click that came between."""
    for _ in range(3):
        row = listed.row(name)
        row.click()
        try:
            a11y.wait_for(lambda: row.selected, f"{name} chosen", 3)
            return
        except a11y.Failure:
            pass
    raise a11y.Failure(f"{name} cannot be chosen in {rows_of(listed)}")


def test(t):
    model = os.path.join(t.work, "water.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    for run in ("early", "late"):
        t.run_cli("run", model, "--run", run)
    app = t.start_pelgor(model, title="water.mdl", settings={})

    app.menu("Tools", "Control Panel")
    position = app.main.choice("New runs go")
    if position.name != "First":
        raise a11y.Failure(f"the datasets page starts with new runs going {position.name!r}")
    position.choose("Last")

    app.menu("Tools", "Preferences...")
    preferences = app.window("Preferences")
    placed = preferences.choice("A newly loaded run goes")
    if placed.name != "Last in the list of runs":
        raise a11y.Failure(f"the preferences say a new run goes {placed.name!r}, the datasets page Last")
    placed.choose("First in the list of runs")
    t.screenshot("general_page")
    preferences.button("OK").click()
    app.window_gone(preferences)

    a11y.wait_for(lambda: position.name == "First", "the datasets page to show new runs going first", 10)
    available = app.main.wait(LIST_ROLES, "Run files in the model's folder", what="the list of run files")
    loaded = app.main.wait(LIST_ROLES, "Loaded runs", what="the list of loaded runs")
    for run in ("early.ydfx", "late.ydfx"):
        choose_row(available, run)
        app.main.button("Load the chosen runs").click()
        a11y.wait_for(lambda: run in rows_of(loaded) and run not in rows_of(available),
                      f"{run} among the loaded runs", 15)
    t.screenshot("loaded_runs")
    if rows_of(loaded) != ["late.ydfx", "early.ydfx"]:
        raise a11y.Failure(f"the loaded runs are {rows_of(loaded)}, the one loaded last not first")
    app.exit_cleanly()


if __name__ == "__main__":
    a11y.run(test)
