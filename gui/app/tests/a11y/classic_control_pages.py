"""The classic control panel's datasets and custom-graphs pages, reached from Output Windows >
Control Panel over the two-stock model with two runs on disk: the datasets page loads both
runs, which its list of loaded runs then shows, and a graph made with New in the custom
graph editor is listed on the custom-graphs page and saved with the model."""
import pelgor_a11y as a11y
from classic_screen import close_control_panel, exit_cleanly, save_with_keys, start_on_two_stocks

LIST_ROLES = ("table", "list", "tree table", "tree")
ROW_ROLES = ("table cell", "list item", "tree item")


def rows_of(node):
    return [row.name for row in node.find_all(ROW_ROLES)]


def test(t):
    model, app = start_on_two_stocks(t, runs=("base", "second"))

    app.menu("Output Windows", "Control Panel")
    panel = app.window("Control Panel")
    panel.tab("Datasets").click()
    available = panel.wait(LIST_ROLES, "Run files", what="the list of run files")
    loaded = panel.wait(LIST_ROLES, "Loaded runs", what="the list of loaded runs")
    for run in ("base.ydfx", "second.ydfx"):
        if run in rows_of(loaded):
            continue
        available.row(run).click()
        panel.button("Load >>").click()
        a11y.wait_for(lambda: run in rows_of(loaded), f"{run} among the loaded runs", 15)
    if sorted(rows_of(loaded)) != ["base.ydfx", "second.ydfx"]:
        raise a11y.Failure(f"the loaded runs are {rows_of(loaded)}")
    if any(run in rows_of(available) for run in ("base.ydfx", "second.ydfx")):
        raise a11y.Failure(f"loaded runs are still listed as run files: {rows_of(available)}")
    t.screenshot("classic_datasets_page")

    panel.tab("Custom Graphs").click()
    panel.button("New").click()
    editor = app.window("Custom Graph")
    editor.field("Name").set_text("tanks")
    editor.field("Variable").set_text("Water in Tank")
    t.screenshot("classic_custom_graph_dialog")
    editor.button("OK").click()
    app.window_gone(editor)
    panel.row("tanks")
    t.screenshot("classic_custom_graphs_page")
    # the definition belongs to the model: saving writes it into the model file (the panel
    # is a window of its own and would take the keys)
    close_control_panel(panel)
    save_with_keys(app, model)
    with open(model, encoding="utf-8", errors="replace") as f:
        if "tanks" not in f.read():
            raise a11y.Failure("the saved model holds no graph tanks")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
