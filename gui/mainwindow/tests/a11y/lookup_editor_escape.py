"""The lookup of the equation editor (the Equation tool's click on a lookup of the sketch), in
a fresh pelgor with a settings file on disk: a lookup whose comment names no axes shows the
editor's default captions, and Escape closes the editor with the focus on the lookup's graph
as it does from the equation's text."""
import os
import shutil

import pelgor_a11y as a11y
from model_steps import sketch_point


def open_lookup(app):
    app.key("T", window=app.main)
    a11y.click_at(*sketch_point(app, 150, 150))  # the lookup effect, its comment one part only
    editor = app.window("Equation Editor")
    graph = editor.wait(("panel",), what="the lookup's graph",
                        where=lambda n: n.extents()[2] > 600 and 200 < n.extents()[3] < 300)
    return editor, graph


def test(t):
    model = os.path.join(t.work, "lookups.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "lookup_session.mdl"), model)
    app = t.start_pelgor(model, title="lookups.mdl")
    editor, graph = open_lookup(app)
    editor.label("Input")  # the x axis's caption; the y axis's is drawn
    t.screenshot("lookup_captions")

    gx, gy, gw, _ = graph.extents()
    a11y.click_at(gx + gw - 5, gy + 5)  # the graph's corner, outside its plot: no point added
    app.key("Escape")
    app.window_gone(editor)
    if app.find_window("Equation Editor"):
        raise a11y.Failure("Escape on the lookup's graph left the equation editor open")
    app.exit_cleanly()


if __name__ == "__main__":
    a11y.run(test)
