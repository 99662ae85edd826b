"""Several classic model windows, through the real menus and keys: File > Open Model...
opens a second model in a window of its own (a model saved without view colours or run
name shows the defaults), the Window menu and Ctrl+Tab bring either one to the front (the
main window's title names the model in front); in a model window the
Control key with the mouse wheel zooms the sketch in and out, and Page Down and Page Up
show the next and the previous view. A model already open, chosen from File's recent
models, brings its own window to the front."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import move_pointer, run_xdotool
from classic_screen import (CLASSIC, exit_cleanly, in_front, open_model, region, sketch_key, sketch_pane,
                            window_menu_labels)


def sketch_content(t, app, shot):
    """The size of what is drawn on the sketch in the screenshot SHOT (the box around
    everything that is not the background): width, height, and a digest of the pixels."""
    path = t.screenshot(shot)
    x, y, width, height = sketch_pane(app).extents()
    # the scroll bars are left out
    inside = (path, x + 2, y + 2, width - 24, height - 24)
    digest = region(*inside, "-format", "%#")
    content_width, content_height = region(*inside, "-fuzz", "4%", "-trim", "-format", "%w %h").split()
    return int(content_width), int(content_height), digest


def wheel(app, button, notches):
    """Turns the wheel over the middle of the sketch with Control held."""
    x, y, width, height = sketch_pane(app).extents()
    move_pointer(x + width // 2, y + height // 2)
    run_xdotool("keydown", "ctrl")
    try:
        for _ in range(notches):
            run_xdotool("click", str(button))
    finally:
        run_xdotool("keyup", "ctrl")


def test(t):
    first = os.path.join(t.work, "views.mdl")
    second = os.path.join(t.work, "second.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), first)
    # a model saved with neither view colours nor a run name
    shutil.copy(os.path.join(t.testdata, "models", "three_views.mdl"), second)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(first, title="views.mdl")
    t.screenshot("first_model")

    # the next and previous view, then the zoom, of the first model's window
    width, height, first_view = sketch_content(t, app, "first_view")
    sketch_key(app, "Next")
    a11y.wait_for(lambda: sketch_content(t, app, "second_view")[2] != first_view, "Page Down to show the next view", 10)
    sketch_key(app, "Prior")
    a11y.wait_for(lambda: sketch_content(t, app, "back_to_first_view")[2] == first_view,
                  "Page Up to show the first view again", 10)
    wheel(app, 4, 2)
    a11y.wait_for(lambda: sketch_content(t, app, "zoomed_in")[0] > width, "Control and the wheel to zoom in", 10)
    wheel(app, 5, 4)
    a11y.wait_for(lambda: sketch_content(t, app, "zoomed_out")[0] < width, "Control and the wheel to zoom out", 10)

    # a second model from the File menu, in a window of its own
    open_model(app, second)
    in_front(app, "second.mdl")
    # it shows the classic defaults: its words drawn on a white sketch, the default run name
    drawn_width = sketch_content(t, app, "second_model")[0]
    if drawn_width < 150:
        raise a11y.Failure(f"the second model's sketch shows only {drawn_width} pixels across")
    run_name = [field.text for field in sketch_pane(app).parent.find_all(("text",))]
    if run_name != ["Current"]:
        raise a11y.Failure(f"the second model's run-name field holds {run_name!r}")

    # Control+Tab goes round the model windows, starting from the one opened last
    sketch_key(app, "ctrl+Tab")
    in_front(app, "views.mdl")
    t.screenshot("first_after_ctrl_tab")
    sketch_key(app, "ctrl+Tab")
    in_front(app, "second.mdl")
    # the Window menu lists each model window by its own title, its file and view
    listed = [label for label in window_menu_labels(app) if label.startswith("views.mdl - ")]
    if len(listed) != 1 or not any(label.startswith("second.mdl - ") for label in window_menu_labels(app)):
        raise a11y.Failure(f"the Window menu lists {window_menu_labels(app)}")
    app.menu("Window", listed[0])
    in_front(app, "views.mdl")
    first_in_front = sketch_content(t, app, "first_from_window_menu")[2]

    # the first model chosen from File's recent models while the second is in front: its
    # own window comes forward, not only its name into the title
    sketch_key(app, "ctrl+Tab")
    in_front(app, "second.mdl")
    app.menu("File", first)
    in_front(app, "views.mdl")
    a11y.wait_for(lambda: sketch_content(t, app, "first_from_recent")[2] == first_in_front,
                  "the recent model's own window to come to the front", 10)

    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
