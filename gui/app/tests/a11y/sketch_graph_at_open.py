"""A model whose sketch holds a custom graph, opened in a fresh pelgor with a settings file on
disk and no run file beside it: no box says there are no runs to graph; the graph stands on
its object, empty, as the Graph tool's output beside it does, and the first run (Ctrl+R)
leaves both there."""
import os
import shutil

import pelgor_a11y as a11y

# The fixture's two graphs on its first view, both with half sizes 150 and 90, less the
# 2-pixel strip on their left and top: the Graph tool's output of Water in Tank and the
# custom graph "basins".
GRAPH_SIZE = (298, 178)


def graphs(app):
    def sized(node):
        try:
            return node.extents()[2:] == GRAPH_SIZE
        except a11y.Failure:
            return False
    return app.main.find_all(("panel",), where=sized)


def test(t):
    model = os.path.join(t.work, "basins.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_embedded_outputs.mdl"), model)
    app = t.start_pelgor(model, title="basins.mdl")
    a11y.wait_for(lambda: app.find_window("Error") or len(graphs(app)) == 2, "the two graphs on the sketch", 30)
    t.screenshot("graphs_at_open")
    box = app.find_window("Error")
    if box is not None:
        said = box.said
        raise a11y.Failure(f"the open says {said!r}")

    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, "Current.ydfx")), "the run", timeout=30)
    a11y.wait_for(lambda: len(graphs(app)) == 2, "the two graphs after the run", 30)
    t.screenshot("graphs_after_run")
    if app.find_window("Error") is not None:
        raise a11y.Failure("the run brought an error box")


if __name__ == "__main__":
    a11y.run(test)
