"""A table on the sketch in a fresh pelgor with a settings file on disk: after a run chosen
by its key, the output object that names the Table tool shows its table laid over the
object (beside the Graph tool's object, whose graph is there as before), and no table
window opens."""
import os
import shutil

import pelgor_a11y as a11y

# The fixture's output objects at zoom 1: the Graph tool's at x 400, y 480 with half sizes
# 150 and 80, the Table tool's at x 800, y 480 with 100 and 60; a window covers its object
# but a 2-pixel strip on its left and top.
GRAPH_SIZE = (298, 158)
TABLE_SIZE = (198, 118)
TABLE_FROM_GRAPH = ((800 - 100) - (400 - 150), (480 - 60) - (480 - 80))


def sized(node, size):
    try:
        return node.extents()[2:] == size
    except a11y.Failure:
        return False


def test(t):
    model = os.path.join(t.work, "inventory.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_embedded_graph.mdl"), model)
    app = t.start_pelgor(model, title="inventory.mdl")
    windows = len(app.windows())
    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, "Current.ydfx")), "the run", timeout=30)
    graph = app.main.wait(("panel",), where=lambda n: sized(n, GRAPH_SIZE), what="the graph on the sketch")
    # the table widget holds the grid, a scrolled pane of its own
    table = app.main.wait(("panel",), what="the table on the sketch",
                          where=lambda n: sized(n, TABLE_SIZE) and n.find(("scroll pane",)) is not None)
    gx, gy, _, _ = graph.extents()
    tx, ty, _, _ = table.extents()
    if (tx - gx, ty - gy) != TABLE_FROM_GRAPH:
        raise a11y.Failure(f"the table lies at {(tx - gx, ty - gy)} from the graph, not {TABLE_FROM_GRAPH}")
    if table.parent != graph.parent:
        raise a11y.Failure("the table is not on the sketch beside the graph")
    if len(app.windows()) != windows:
        raise a11y.Failure("a window opened for the table")
    t.screenshot("sketch_table")


if __name__ == "__main__":
    a11y.run(test)
