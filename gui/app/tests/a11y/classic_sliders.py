"""The sliders under the constants of a classic model window, worked with real clicks and
drags (the sliders and the sketch are drawn; their places follow from the words' places):
Set Up puts a slider under each constant and greys the sketch palette, whose tools take
no clicks then; a click beside a slider's value box opens its settings; a click on the
value box gives the slider the keys (Right steps it up, Home puts it back, and typed
letters do not land in the run-name field); a drag moves its value to the end of its
range and an arrow key steps it back; the next run simulates with both values (it equals
pelgor-cli's run of the model with them) and gives the palette its colours back; in live mode the sliders
show the model's values again and a drag moves them on and simulates again: the stock's
behaviour graph follows."""
import os
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer, run_xdotool
from classic_screen import (CLASSIC, compare_with_cli_run, exit_cleanly, model_and_cli_copy, region, replace_run_file,
                            sketch_pane)
from classic_toolbar import Toolbar

# The constants of gui_two_stocks.mdl: a word's centre and half height (sketch units at zoom
# 100); its slider, 92 x 15, sits centred under it.
INFLOW_RATE = (150, 380, 20)
TRANSFER_FRACTION = (475, 380, 30)
SLIDER_WIDTH, SLIDER_HEIGHT = 92, 15
PALETTE_WIDTH, PALETTE_HEIGHT = 12 * 64, 24  # the sketch palette's twelve entries above the sketch


def slider_box(app, word):
    """The screen rectangle of the slider under WORD: x, y, width, height."""
    x, y, _, _ = sketch_pane(app).extents()
    cx, cy, half = word
    # the pane's border
    return x + 1 + cx - SLIDER_WIDTH // 2, y + 1 + cy + half, SLIDER_WIDTH, SLIDER_HEIGHT


def picture(t, app, word, shot):
    path = t.screenshot(shot)
    return region(path, *slider_box(app, word), "-format", "%#")


def palette_picture(t, app, shot):
    """A digest of the pixels of the sketch palette, the mouse resting on the sketch."""
    x, y, width, height = sketch_pane(app).extents()
    move_pointer(x + width // 2, y + height - 40)
    path = t.screenshot(shot)
    return region(path, x + 2, y - PALETTE_HEIGHT - 2, PALETTE_WIDTH, PALETTE_HEIGHT, "-format", "%#")


def slider_value(app, word):
    """The value the settings of the slider under WORD show (a click beside its value
    box, on the bar's right arrowhead, opens them); the settings are cancelled."""
    x, y, width, _ = slider_box(app, word)
    click_at(x + width - 4, y + 6)
    dialog = app.window("Slider Settings")
    value = float(dialog.field("Value").text)
    dialog.button("Cancel").click()
    app.window_gone(dialog)
    return value


def stock_picture(t, app, shot):
    """A digest of the pixels of the Water in Tank word (centre 300, 220, half sizes 70, 35)."""
    x, y, _, _ = sketch_pane(app).extents()
    path = t.screenshot(shot)
    return region(path, x + 1 + 230, y + 1 + 185, 140, 70, "-format", "%#")


def drawn_width(t, app, word, shot):
    """How wide what is drawn at the slider's place is (0 for nothing but background)."""
    path = t.screenshot(shot)
    text = region(path, *slider_box(app, word), "-fuzz", "4%", "-trim", "-format", "%w")
    return int(text)


def enter_live(t, app, bar, word, what, shot="live"):
    """The toolbar's Live, Yes to writing the run file anew (the live mode's first run does),
    and the wait for the slider under WORD, called WHAT."""
    bar.click("live")
    replace_run_file(app)
    a11y.wait_for(lambda: drawn_width(t, app, word, shot) > SLIDER_WIDTH // 2,
                  f"the slider under {what} in live mode", 30)


def test(t):
    # pelgor-cli's run of the model with the values the sliders are given
    model = model_and_cli_copy(t, "gui_two_stocks.mdl", ("inflow rate = 5\n", "inflow rate = 19.75\n"),
                               ("transfer fraction = 0.1\n", "transfer fraction = 0.25\n"))
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="model.mdl")
    bar = Toolbar(t, app)
    idle_bar = bar.picture("idle_toolbar")
    # nothing drawn under the constants while idle
    idle = picture(t, app, INFLOW_RATE, "idle")
    idle_palette = palette_picture(t, app, "idle_palette")

    bar.click("setup")
    a11y.wait_for(lambda: picture(t, app, INFLOW_RATE, "setup_sliders") != idle, "a slider under inflow rate", 15)
    a11y.wait_for(lambda: drawn_width(t, app, TRANSFER_FRACTION, "setup_sliders") > SLIDER_WIDTH // 2,
                  "a slider under transfer fraction", 15)
    a11y.wait_for(lambda: palette_picture(t, app, "setup_palette") != idle_palette, "the palette greyed in set-up", 15)
    t.screenshot("setup_sliders")

    # a click on inflow rate's value box (5 of 0 to 20) gives its slider the keys: each
    # Right steps it up by an 80th of the range, Home puts it back to the model's 5
    x, y, _, _ = slider_box(app, INFLOW_RATE)
    click_at(x + 30, y + 7)
    app.key("Right")
    app.key("Right")
    app.type("xz")
    value = slider_value(app, INFLOW_RATE)
    if value != 5.5:
        raise a11y.Failure(f"Right, Right on the clicked slider left inflow rate at {value}, not 5.5")
    if bar.field.text != "Current":
        raise a11y.Failure(f"letters typed on the clicked slider landed in the run-name field: {bar.field.text!r}")
    app.key("Home")
    value = slider_value(app, INFLOW_RATE)
    if value != 5:
        raise a11y.Failure(f"Home on the slider left inflow rate at {value}, not the model's 5")

    # a click beside the value box (on the bar's right arrowhead) opens the settings
    x, y, width, height = slider_box(app, TRANSFER_FRACTION)
    click_at(x + width - 4, y + 6)
    dialog = app.window("Slider Settings")
    t.screenshot("slider_settings")
    value = dialog.field("Value")
    if float(value.text) != 0.1:
        raise a11y.Failure(f"the settings show the value {value.text!r}, not transfer fraction's 0.1")
    value.set_text("0.25")  # a float: the model holds its constants as floats
    dialog.button("OK").click()
    app.window_gone(dialog)

    # a drag of inflow rate's slider to the end of its track: the top of its range
    drag(app, INFLOW_RATE, 30, 90)
    t.screenshot("setup_dragged")
    # the dragged slider has the keys: Left steps it down by an 80th of its range 0 to 20
    app.key("Left")

    # the run from set-up simulates with both values
    run_file = os.path.join(t.work, "Current.ydfx")
    bar.click("simulate")
    a11y.wait_for(lambda: os.path.exists(run_file) and bar.picture("after_run") == idle_bar,
                  "the run to write Current.ydfx and the idle toolbar to come back", 60)
    compare_with_cli_run(t, run_file)
    if palette_picture(t, app, "idle_palette_again") != idle_palette:
        raise a11y.Failure("the palette stays greyed once the set-up is over")

    # live: the sliders come back with the model's values; a drag moves the value on
    enter_live(t, app, bar, INFLOW_RATE, "inflow rate", "live_before")
    time.sleep(1)
    live_before = picture(t, app, INFLOW_RATE, "live_before")
    tank_before = stock_picture(t, app, "live_before")
    drag(app, INFLOW_RATE, 30, 90)
    a11y.wait_for(lambda: picture(t, app, INFLOW_RATE, "live_after") != live_before,
                  "the live slider to show the dragged value", 15)
    # the run the drag asked for: the tank's behaviour graph is drawn anew
    a11y.wait_for(lambda: stock_picture(t, app, "live_after") != tank_before,
                  "Water in Tank's behaviour graph to follow the drag", 30)
    time.sleep(1)
    t.screenshot("live_after")
    bar.click("leave live")
    a11y.wait_for(lambda: bar.picture("live_left") == idle_bar, "the idle toolbar after leaving live", 15)
    exit_cleanly(app)


def drag(app, word, start, end):
    """A real drag on the slider under WORD from START to END pixels along it, in steps
    either way, as a hand drags."""
    x, y, _, _ = slider_box(app, word)
    move_pointer(x + start, y + 7)
    run_xdotool("mousedown", "1")
    for step in range(start, end, 6 if end > start else -6):
        move_pointer(x + step, y + 7)
        time.sleep(0.05)
    move_pointer(x + end, y + 7)
    run_xdotool("mouseup", "1")


if __name__ == "__main__":
    a11y.run(test)
