"""The classic custom graph editor's Preview, reached from Output Windows > Control Panel >
Custom Graphs > New over the two-stock model with a run on disk: Preview shows the graph
being edited in a window over the editor, a key ends it with the editor still open, and OK
then keeps the graph, which the custom-graphs page lists."""
import time

import pelgor_a11y as a11y
from classic_screen import close_control_panel, dark_pixels, exit_cleanly, start_on_two_stocks


def test(t):
    _, app = start_on_two_stocks(t, runs=("base",))

    app.menu("Output Windows", "Control Panel")
    panel = app.window("Control Panel")
    panel.tab("Custom Graphs").click()
    panel.button("New").click()
    editor = app.window("Custom Graph")
    editor.field("Name").set_text("basin")
    editor.field("Title").set_text("Water levels")
    editor.field("Variable").set_text("Water in Basin")
    # the run by name, so that no display run needs loading first
    editor.field("Dataset").set_text("base")
    editor.button("Preview").click()
    preview = app.window("Preview")
    time.sleep(1)  # drawn
    shot = t.screenshot("classic_graph_preview")
    x, y, width, height = preview.extents()
    # the plot's frame, grid, curve and texts, not an empty window
    if dark_pixels(shot, x, y, width, height) < 500:
        raise a11y.Failure("the preview window shows no graph")
    ex, ey, ewidth, eheight = editor.extents()
    if abs(x - ex) > 30 or abs(width - ewidth) > 30:
        raise a11y.Failure(f"the preview at {(x, y, width, height)} is not over the editor at {(ex, ey, ewidth, eheight)}")
    app.key("space", window=preview)
    app.window_gone(preview)
    if not app.find_window("Custom Graph"):
        raise a11y.Failure("the editor went with the preview")
    t.screenshot("classic_graph_preview_ended")
    editor.button("OK").click()
    app.window_gone(editor)
    panel.row("basin")
    close_control_panel(panel)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
