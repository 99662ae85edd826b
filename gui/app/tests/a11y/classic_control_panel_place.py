"""The control panel's place kept in the settings file ("Control Dlg"), in a fresh classic
pelgor: a start whose settings place the panel, shown, opens it there at that size without
a menu; moved by the window manager and closed, it is written back at exit where it then
stood, as hidden; a row with fewer than five numbers opens nothing."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_app import _x_windows
from a11y_nodes import run_xdotool
from classic_screen import CLASSIC, close_control_panel, exit_cleanly, in_front

PLACE = (300, 160, 782, 907)
MOVED_TO = (420, 260)


def start(t, row):
    model = os.path.join(t.work, "two_stocks.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    settings = dict(CLASSIC)
    settings["Control Dlg"] = row
    t.write_settings(settings)
    app = t.start_pelgor(model, title="two_stocks.mdl")
    in_front(app, "two_stocks.mdl")
    return app


def test(t):
    app = start(t, "1-x=%d,y=%d,w=%d,h=%d" % PLACE)
    panel = app.window("Control Panel", timeout=20)
    a11y.wait_for(lambda: panel.extents() == PLACE, f"the control panel at {PLACE}", 10)
    app.activate(panel)
    t.screenshot("control_panel_placed")

    run_xdotool("windowmove", "--sync", _x_windows(panel.name)[0], *map(str, MOVED_TO))
    a11y.wait_for(lambda: panel.extents()[:2] == MOVED_TO, f"the window manager to move the panel to {MOVED_TO}", 10)
    close_control_panel(panel)
    exit_cleanly(app)
    written = t.read_settings().get("Control Dlg")
    expected = "0-x=%d,y=%d,w=%d,h=%d" % (*MOVED_TO, *PLACE[2:])
    if written != expected:
        raise a11y.Failure(f"at exit the settings hold Control Dlg={written}, not {expected}")

    # a row cut short is no placement: the start opens no panel and leaves the row alone
    app = start(t, "1-x=300,y=200,w=600")
    if app.find_window("Control Panel"):
        raise a11y.Failure("a row of four numbers opened the control panel")
    exit_cleanly(app)
    if t.read_settings().get("Control Dlg") != "1-x=300,y=200,w=600":
        raise a11y.Failure(f"a start without the panel rewrote its row: {t.read_settings().get('Control Dlg')}")


if __name__ == "__main__":
    a11y.run(test)
