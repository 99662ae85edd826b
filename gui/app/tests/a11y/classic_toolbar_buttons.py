"""The classic toolbar's window buttons and its tooltips, with real clicks: each button's
tooltip says what its command does (Show the model windows, Show the output windows,
Control panel), and the button the tooltip calls Control panel opens the control panel; a
pressed button's tooltip goes away and stays away while the dialog its command opened is
up. The screenshot classic_toolbar shows the captions under the pictures."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer
from classic_screen import CLASSIC, close_control_panel, exit_cleanly, in_front
from classic_toolbar import Toolbar


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor(model, title="model.mdl")
    in_front(app, "model.mdl")
    bar = Toolbar(t, app)
    for tooltip in ("Show the model windows", "Show the output windows", "Control panel"):
        bar.find(tooltip)
    x, y, width, height = bar.panel.extents()
    move_pointer(x + width // 2, y + 4 * height)
    t.screenshot("classic_toolbar")

    click_at(*bar.find("Control panel"))
    panel = app.window("Control Panel")
    t.screenshot("control_panel")
    close_control_panel(panel)

    # the pressed button's tooltip would stand over the chooser its command opens
    click_at(*bar.find("Open a model"))
    chooser = app.window("Open Model")
    a11y.wait_for(lambda: not bar.panel.description, "the Open button's tooltip to go", 10)
    t.screenshot("open_pressed")
    chooser.button("Cancel").click()
    app.window_gone(chooser)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
