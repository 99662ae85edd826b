"""Graphs and tables on the sketch follow a plain switch of the sketch tool, in a fresh
pelgor with a settings file on disk: after a run (Ctrl+R) with the lock tool of the start,
the move tool's key (2) alone, with nothing built again, makes a right click on the
embedded graph, and on the embedded table, open the input/output object pane of its
object instead of the graph's own pointer read-out."""
import os
import shutil

import pelgor_a11y as a11y

# the fixture's output objects at zoom 1, less the 2-pixel strip on their left and top:
# the Graph tool's (half sizes 150 and 80) and the Table tool's (100 and 60)
GRAPH_SIZE = (298, 158)
TABLE_SIZE = (198, 118)
PANE = "Input/output object"


def sized(node, size):
    try:
        return node.extents()[2:] == size
    except a11y.Failure:
        return False


def pane_for(app, node, what):
    """Right-clicks the middle of NODE in the main window, which has the focus again, and
    returns the pane that opens for it."""
    app.activate(app.main)
    x, y = node.centre()
    a11y.click_at(x, y, button=3)
    pane = app.window(PANE, timeout=20)
    if pane.field("Variable").text != "Inventory":
        raise a11y.Failure(f"the pane opened by the {what} does not show its object: {pane.dump()}")
    return pane


def test(t):
    model = os.path.join(t.work, "inventory.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_embedded_graph.mdl"), model)
    app = t.start_pelgor(model, title="inventory.mdl")
    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, "Current.ydfx")), "the run", timeout=30)
    graph = app.main.wait(("panel",), where=lambda n: sized(n, GRAPH_SIZE), what="the graph on the sketch",
                          timeout=30)
    table = app.main.wait(("panel",), what="the table on the sketch", timeout=30,
                          where=lambda n: sized(n, TABLE_SIZE) and n.find(("scroll pane",)) is not None)

    app.key("2", window=app.main)
    pane = pane_for(app, graph, "graph")
    t.screenshot("graph_pane")
    pane.button("Close").click()
    # gone from the program, not only hidden: a click while its close is still pending
    # reaches a pane on its way out, and the bus may still show the old one
    a11y.wait_for(lambda: app.find_window(PANE) is None and pane not in app.root.children(),
                  "the graph's pane to be destroyed", timeout=20)
    pane_for(app, table, "table")


if __name__ == "__main__":
    a11y.run(test)
