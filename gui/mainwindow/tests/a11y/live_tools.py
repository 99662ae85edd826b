"""The Graph and Table tools in live mode from outside, in a pelgor started on the inventory
model with a settings file on disk: with Inventory the workbench variable, Simulate > Start
Live Simulation, then the analysis tool bar's Graph (Ctrl+1) and Table (Ctrl+8, the bar is
drawn: its keys) open their windows on the live run; keys on the production rate slider
take it from 20 to 50, and the table, saved, holds Inventory as pelgor-cli runs the model
with production rate 50. Simulate > Stop Live Simulation asks whether the model keeps that
value: Yes, and the saved model holds production rate = 50. The graph window's screenshot
is live_graph.png."""
import os
import shutil

import pelgor_a11y as a11y
from window_steps import exit_cleanly, save_through_dialog
from a11y_nodes import move_pointer, run_xdotool


def inventory_row(path, first):
    """The values of the Inventory row (FIRST: the row's first field starts so) or column."""
    with open(path, encoding="utf-8") as source:
        rows = [line.rstrip("\n").rstrip("\t").split("\t") for line in source if line.strip()]
    if first:
        found = [row[1:] for row in rows if row[0].startswith("Inventory")]
        return [float(v) for v in found[0]] if found else []
    column = rows[0].index("Inventory")
    return [float(row[column]) for row in rows[1:]]


def test(t):
    source = os.path.join(t.testdata, "models", "gui_inventory.mdl")
    for folder in ("gui", "cli"):
        os.makedirs(os.path.join(t.work, folder))
    model = os.path.join(t.work, "gui", "model.mdl")
    shutil.copy(source, model)
    with open(source, encoding="utf-8") as text:
        changed = text.read().replace("production rate = 20\n", "production rate = 50\n")
    if "production rate = 50\n" not in changed:
        raise a11y.Failure("the constant of the fixture was not changed")
    with open(os.path.join(t.work, "cli", "model.mdl"), "w", encoding="utf-8") as out:
        out.write(changed)

    app = t.start_pelgor(model, title="model.mdl")
    sx, sy, _, _ = app.main.find(["scroll pane"]).extents()
    ox, oy = sx, sy + 3  # the sketch's origin
    # Inventory (its box at (400, 200) of the sketch) becomes the workbench variable
    a11y.click_at(ox + 400, oy + 200)
    app.menu("Simulate", "Start Live Simulation")
    a11y.wait_for(lambda: not app.find_window("Live Simulation"), "the live start to end", timeout=30)

    app.key("ctrl+1", window=app.main)
    graph = app.window("Graph: Inventory")
    run_xdotool("windowmove", run_xdotool("search", "--onlyvisible", "--name", "^Graph: Inventory$").split()[0], "800", "100")
    app.key("ctrl+8", window=app.main)
    table = app.window('Table of "Inventory"')
    run_xdotool("windowmove", run_xdotool("search", "--onlyvisible", "--name", '^Table of "Inventory"$').split()[0],
                "800", "700")

    # a click on the production rate slider's bead (20 of 0 to 200 on its 110-pixel track
    # below the word at (270, 330)) makes it the current slider; Left keys take it to 0,
    # then twenty-five steps of a hundredth of its range to 50
    app.activate(app.main)
    a11y.click_at(ox + 215 + 11, oy + 343 + 4)
    move_pointer(ox + 700, oy + 600)  # no hover text over the sketch
    app.key(*(["Left"] * 20))
    app.key(*(["Right"] * 25))

    t.run_cli("run", os.path.join(t.work, "cli", "model.mdl"), "--table", os.path.join(t.work, "cli.tab"))
    expected = inventory_row(os.path.join(t.work, "cli.tab"), False)
    saved = os.path.join(t.work, "gui", "live-table.txt")

    def table_follows():
        """Saves the table and reads it back: the live run of 50, once it has been drawn."""
        if os.path.exists(saved):
            os.remove(saved)
        app.key("ctrl+s", window=table)
        save_through_dialog(app, "Save the table", "live-table.txt")
        a11y.wait_for(lambda: os.path.exists(saved) and os.path.getsize(saved) > 0, "the table saved", timeout=10)
        got = inventory_row(saved, True)
        return len(got) == len(expected) and all(abs(g - e) <= 1e-4 * abs(e) + 1e-6 for g, e in zip(got, expected))
    if not a11y.wait_for(table_follows, "the live table to hold Inventory of production rate 50", timeout=30):
        raise a11y.Failure("the live table does not follow the live run")
    app.activate(graph)
    t.screenshot("live_graph")

    # Stop asks whether the model keeps the value the slider set; Yes writes it into the
    # constant's equation, which the save takes to the file
    app.menu("Simulate", "Stop Live Simulation")
    question = app.window("Question")
    said = question.said
    if "production rate 20 \u2192 50" not in said:
        raise a11y.Failure(f"the question at the end of live mode says {said!r}")
    question.button("Yes").click()
    app.window_gone(question)
    a11y.wait_for(lambda: app.main.name.endswith("*"), "the kept value to mark the model changed", 10)
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: not app.main.name.endswith("*"), "the save", 20)
    with open(model, encoding="utf-8") as saved_model:
        if "production rate = 50\n" not in saved_model.read():
            raise a11y.Failure("the saved model does not hold production rate = 50")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
