"""File > Close Model in the classic windows of a fresh pelgor, with a graph and a table of
the model's run open in front of it: one choice closes the model window (the Window menu
lists it no more), whichever output window is in front."""
import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import STOCK, exit_cleanly, palette_of, sketch_pane, start_after_a_run, tool_point, window_menu_labels


def test(t):
    app, _, _ = start_after_a_run(t)
    x0, y0, _, _ = sketch_pane(app).extents()
    click_at(x0 + STOCK[0], y0 + STOCK[1])
    palette = palette_of(app)
    points = [tool_point(app, palette, name) for name in ("Graph", "Table")]
    for point in points:
        before = len(window_menu_labels(app))
        click_at(*point)
        a11y.wait_for(lambda: len(window_menu_labels(app)) > before, "the tool's window in the Window menu", 15)
    t.screenshot("outputs_in_front")
    app.menu("File", "Close Model")
    a11y.wait_for(lambda: not any("model.mdl" in label for label in window_menu_labels(app)),
                  "one Close Model to close the model window", 15)
    t.screenshot("model_closed")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
