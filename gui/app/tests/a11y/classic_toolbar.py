"""The classic model window's toolbar, worked with real clicks at its buttons (the toolbar
is drawn: its buttons are found from the run-name field, the one field on it): a button's
tooltip names it; Simulate writes the run pelgor-cli writes; Set Up and Live change the
toolbar and the status line, and leaving them brings the idle toolbar back; a model left
unchanged closes without a question (File > Close Model, Ctrl+W), a changed one asks
first, and a saved one passes pelgor-cli's check with the change in it."""
import os
import shutil
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer
from classic_screen import CLASSIC, exit_cleanly, region, replace_run_file, sketch_key
from simulate_from_menu import compare_tables

# The toolbar's buttons, by the tooltips that name them: a button is as wide as its
# caption needs, so its place is found by moving the mouse along the toolbar. Leave Set Up
# and the live Run As take Set Up's place. The integration method label of the set-up
# stands 2 in, 42 wide.
TOOLTIPS = {"setup": "Set up a simulation: change constants before simulating",
            "leave live": "Leave the live mode",
            "run as": "Simulate once more under a chosen run name",
            "simulate": "Simulate",
            "live": "Live: re-simulate with every change of a constant",
            "print": "Print the sketch"}
METHOD_CENTRE = 2 + 21
_places = {}  # (tooltip, toolbar left, run-name field's right) -> the button's middle


class Toolbar:
    def __init__(self, t, app):
        self.t, self.app = t, app
        field = app.main.find(("text",))
        if field is None or field.text != "Current":
            raise a11y.Failure(f"no run-name field saying Current on the toolbar: {field!r}")
        self.field = field
        x, y, width, height = field.extents()
        self.panel = field.parent
        self.left = self.panel.extents()[0]
        self.right, self.middle = x + width, y + height // 2

    def find(self, tooltip):
        """The middle of the shown button whose tooltip is TOOLTIP: the mouse goes along
        the toolbar's middle until the tooltip names it, then on to where it stops."""
        key = (tooltip, self.left, self.right)
        if key in _places:
            return _places[key]
        x, _, width, _ = self.panel.extents()
        start = None
        for px in range(x + 2, x + width, 6):
            move_pointer(px, self.middle)
            time.sleep(0.04)
            named = self.panel.description == tooltip
            if named and start is None:
                start = px
            elif not named and start is not None:
                _places[key] = ((start + px - 6) // 2, self.middle)
                return _places[key]
        raise a11y.Failure(f"no button with the tooltip {tooltip!r} on the toolbar")

    def point(self, name):
        if name == "method":
            return self.left + METHOD_CENTRE, self.middle
        return self.find(TOOLTIPS[name])

    def click(self, name):
        click_at(*self.point(name))

    def picture(self, shot):
        """A digest of the toolbar's pixels in the screenshot SHOT, the run-name field
        left out (its caret blinks), with the mouse away from the buttons it would raise."""
        x, y, width, height = self.panel.extents()
        move_pointer(x + width // 2, y + 4 * height)
        path = self.t.screenshot(shot)
        field_x = self.field.extents()[0]
        return region(path, x, y, field_x - x, height, "-format", "%#")

    def status_text(self, shot):
        """What the model window's status line shows in the screenshot SHOT: the width
        and a digest of what is drawn on it, (0, "") when nothing is."""
        path = self.t.screenshot(shot)
        bars = [node for node in self.panel.parent.find_all(("panel",)) if node.parent == self.panel.parent]
        x, y, width, height = max((bar.extents() for bar in bars), key=lambda extents: extents[1])
        # the shadow line along its top left out
        inside = (path, x, y + 2, width, height - 2)
        width_drawn = int(region(*inside, "-fuzz", "10%", "-trim", "-format", "%w"))
        if width_drawn <= 1:
            return 0, ""
        return width_drawn, region(*inside, "-format", "%#")


def question(app):
    return app.find_window("Question")


def closes_without_question(app, toolbar, close):
    close()
    a11y.wait_for(lambda: not toolbar.field.showing or question(app), "the model window to close", 15)
    if question(app):
        raise a11y.Failure("closing an unchanged model asks a question")


def test(t):
    model = os.path.join(t.work, "model.mdl")
    source = os.path.join(t.testdata, "models", "gui_two_stocks.mdl")
    shutil.copy(source, model)
    os.makedirs(os.path.join(t.work, "cli"))
    shutil.copy(source, os.path.join(t.work, "cli", "model.mdl"))
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="model.mdl")
    bar = Toolbar(t, app)
    idle = bar.picture("idle")
    idle_status = bar.status_text("idle_status")

    # a resting mouse shows the button's tooltip, which is its description on the bus
    move_pointer(*bar.point("simulate"))
    a11y.wait_for(lambda: bar.panel.description == "Simulate", "the Simulate button's tooltip", 10)
    t.screenshot("simulate_tooltip")

    run_file = os.path.join(t.work, "Current.ydfx")
    bar.click("simulate")
    a11y.wait_for(lambda: os.path.exists(run_file) and bar.picture("after_run") == idle,
                  "the run to write Current.ydfx and the idle toolbar to come back", 60)
    t.run_cli("table", run_file, os.path.join(t.work, "gui.tab"))
    t.run_cli("run", os.path.join(t.work, "cli", "model.mdl"), "--table", os.path.join(t.work, "cli.tab"))
    compare_tables(os.path.join(t.work, "gui.tab"), os.path.join(t.work, "cli.tab"))

    # Set Up shows the second run field and its own buttons; leaving brings the idle ones back
    second_field = lambda: [f for f in bar.panel.find_all(("text",)) if f != bar.field]
    bar.click("setup")
    a11y.wait_for(second_field, "the set-up toolbar's second run field", 10)
    # at once: a second press soon after the first, at the same place, is Leave Set Up
    bar.click("setup")
    a11y.wait_for(lambda: not second_field(), "a quick second click to leave set-up", 10)
    bar.click("setup")
    a11y.wait_for(second_field, "the set-up toolbar's second run field", 10)
    setup = bar.picture("setup")
    if setup == idle:
        raise a11y.Failure("Set Up leaves the toolbar as it was")
    # the status line tells the mode, and no longer once the mode is left
    def status_other_than(shot, *before):
        shown = bar.status_text(shot)
        return shown if shown[1] and shown not in before else None
    setup_status = a11y.wait_for(lambda: status_other_than("setup_status", idle_status),
                                 "the set-up mode's status text", 10)
    bar.click("setup")
    a11y.wait_for(lambda: not second_field() and bar.picture("setup_left") == idle,
                  "the idle toolbar after leaving set-up", 10)
    a11y.wait_for(lambda: bar.status_text("setup_left_status") != setup_status, "the set-up text to go", 10)
    bar.click("live")
    # the live mode's first run writes the run anew
    replace_run_file(app)
    a11y.wait_for(lambda: bar.picture("live") not in (idle, setup), "the live toolbar", 10)
    live_status = a11y.wait_for(lambda: status_other_than("live_status", idle_status, setup_status),
                                "the live mode's own status text", 10)
    bar.click("leave live")
    a11y.wait_for(lambda: bar.picture("live_left") == idle, "the idle toolbar after leaving live", 10)
    a11y.wait_for(lambda: bar.status_text("live_left_status") != live_status, "the live text to go", 10)
    closes_without_question(app, bar, lambda: app.menu("File", "Close Model"))
    t.screenshot("closed_unchanged")
    exit_cleanly(app)

    # the integration method, stepped on the set-up toolbar, changes the model: Close asks,
    # and the model saved from the toolbar then passes the check with the method stored
    app = t.start_pelgor(model, title="model.mdl")
    bar = Toolbar(t, app)
    bar.click("setup")
    a11y.wait_for(second_field, "the set-up toolbar", 10)
    bar.click("method")
    bar.click("setup")
    a11y.wait_for(lambda: not second_field(), "the idle toolbar after leaving set-up", 10)
    sketch_key(app, "ctrl+w")
    asked = a11y.wait_for(lambda: question(app), "a question before closing the changed model", 15)
    t.screenshot("close_question")
    asked.button("Cancel").click()
    app.window_gone(asked)
    if not bar.field.showing:
        raise a11y.Failure("Cancel at the question closed the model window")
    sketch_key(app, "ctrl+s")
    # the settings line 15 holds the method in its fourth field, 1 for RK4 Auto
    a11y.wait_for(lambda: "\n15:0,0,0,1,0,0\n" in open(model, encoding="utf-8").read(),
                  "the saved model to hold the method RK4 Auto", 15)
    t.run_cli("check", model)
    closes_without_question(app, bar, lambda: sketch_key(app, "ctrl+w"))
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
