"""An input-slider object of the sketch, in a fresh pelgor with a settings file on disk: a
new one, not yet named, shows a slider at rest in its box outside live mode (it showed
nothing there); named birth rate (0.03) on its pane it takes the range a live slider of
birth rate takes, 0 to 0.2 without a step (it kept 0 to 100 by 1), which "Use the default
range" keeps and greys, and its units, 1/Year, stand beside the name and the range (they
said "(no units)"); the name stands in the box above the slider outside live mode and in it
(live mode showed no name); no rectangle pelgor passes to the toolkit is invalid, and the
toolkit gives no critical warning around live mode."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at
from screen_pixels import pixels

# the fixture's slider object: centre 300, 380, half sizes 60 and 40 (sketch units, which
# are pixels at the sketch's zoom of 100)
CENTRE, HALF = (300, 380), (60, 40)
# where its slider lies: above the box's bottom by the slider's inset (7) and height (13)
TRACK_TOP = CENTRE[1] + HALF[1] - 20


def sketch_origin(app):
    panel = app.main.wait(("scroll pane",), what="the sketch's scroll pane").wait(("panel",), what="the sketch")
    left, top, _, _ = panel.extents()
    return left, top


def marks(path, origin, top, height):
    """How many pixels of the object's box from sketch row TOP, HEIGHT rows down, are not the
    sketch's white ground."""
    left = origin[0] + CENTRE[0] - HALF[0]
    rows = pixels(path, left, origin[1] + top, 2 * HALF[0], height)
    return sum(1 for row in rows for p in row if min(p) < 200)


def fields(pane):
    return [pane.field(name) for name in ("Minimum", "Maximum", "Step")]


def expect_range(pane, expected, enabled):
    shown = [f.text for f in fields(pane)]
    if shown != expected:
        raise a11y.Failure(f"the range fields show {shown}, not {expected}")
    if any(f.enabled != enabled for f in fields(pane)):
        raise a11y.Failure(f"the range fields are not all {'enabled' if enabled else 'greyed'}")


def test(t):
    model = os.path.join(t.work, "slider.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_slider_object.mdl"), model)
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="slider.mdl")
    origin = sketch_origin(app)
    shot = t.screenshot("new_slider")
    if marks(shot, origin, TRACK_TOP, 13) < 100:
        raise a11y.Failure("outside live mode the new slider object shows no slider in its box")

    # the move tool (key 2) lets a right click open the object's pane
    app.key("2", window=app.main)
    click_at(origin[0] + CENTRE[0], origin[1] + CENTRE[1] - 20, button=3)
    pane = app.window("Input/output object", timeout=15)
    # the name field is the first of the pane's fields, before Minimum
    name = pane.wait(("text",), what="the slider pane's name field", where=lambda n: n.name == "")
    expect_range(pane, ["0", "100", "1"], True)
    name.set_text("birth rate")
    app.key("Return", window=pane)
    a11y.wait_for(lambda: pane.field("Maximum").text == "0.2", "the maximum to follow birth rate", 10)
    expect_range(pane, ["0", "0.2", "0"], True)
    units = [label.name for label in pane.find_all(("label",)) if label.name in ("1/Year", "(no units)")]
    if units != ["1/Year"] * 4:
        raise a11y.Failure(f"the pane shows the units {units} for birth rate, not its 1/Year four times")

    pane.check_box("Use the default range").click()
    a11y.wait_for(lambda: not pane.field("Maximum").enabled, "the range fields to grey", 10)
    expect_range(pane, ["0", "0.2", "0"], False)
    t.screenshot("slider_pane")
    if not pane.check_box("Show the name above the slider").checked:
        raise a11y.Failure("a new slider does not show its name")
    pane.button("Close").click()
    app.window_gone(pane)
    # a click on the empty sketch leaves the slider unselected, in its own colours
    click_at(origin[0] + 700, origin[1] + 600)

    shot = t.screenshot("slider_outside")
    if marks(shot, origin, CENTRE[1] - 8, 16) < 20:
        raise a11y.Failure("outside live mode the slider's name is not in its box")
    if marks(shot, origin, TRACK_TOP, 13) < 100:
        raise a11y.Failure("outside live mode the named slider shows no slider")

    app.menu("Simulate", "Start Live Simulation")
    a11y.wait_for(lambda: app.open_menu("Simulate", "Stop Live Simulation").enabled, "live mode to start", 30)
    app.close_menus()
    shot = t.screenshot("slider_live")
    if marks(shot, origin, CENTRE[1] - 8, 16) < 20:
        raise a11y.Failure("in live mode the slider's name is not in its box")
    app.menu("Simulate", "Stop Live Simulation")
    app.exit_answering_no()
    bad = app.toolkit_warnings()
    if bad:
        raise a11y.Failure(f"the toolkit warned {len(bad)} times around live mode: {bad[0].strip()}")


if __name__ == "__main__":
    a11y.run(test)
