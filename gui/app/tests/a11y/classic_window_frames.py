"""The classic windows under a window manager, in a fresh classic pelgor with a settings
file on disk: the main window, the options dialog, the model settings and the control
panel each get the title bar their templates ask for (the window manager is asked for it
and draws it); Escape closes the options dialog and the style bar's list of views, and the
window manager's close (the title bar's close button) closes the model settings as Cancel
does."""
import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import close_control_panel, exit_cleanly, sketch_pane, start_on_two_stocks
from window_frames import close_from_title_bar, expect_title_bar

VIEWS_FIELD = (120, 8)  # the style bar's view name, below the sketch's left edge


def test(t):
    _, app = start_on_two_stocks(t)
    expect_title_bar(t, app.main, "classic_main_window")

    app.menu("Tools", "Preferences...")
    options = app.window("Options")
    expect_title_bar(t, options, "classic_options_dialog")
    app.activate(options)
    app.key("Escape")
    app.window_gone(options)

    app.menu("Tools", "Model Settings...")
    settings = app.window("Model Settings")
    expect_title_bar(t, settings)
    close_from_title_bar(app, settings)

    app.menu("Output Windows", "Control Panel")
    panel = app.window("Control Panel")
    expect_title_bar(t, panel)
    close_control_panel(panel)

    x, y, _, height = sketch_pane(app).extents()
    click_at(x + VIEWS_FIELD[0], y + height + VIEWS_FIELD[1])
    views = app.window("Views")
    app.activate(views)
    app.key("Escape")
    app.window_gone(views)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
