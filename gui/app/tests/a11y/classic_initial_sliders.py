"""INITIAL values and sliders on the classic sketch. The model file sets the live option
that gives constants behaviour graphs (bit 0x04 of its second option byte), which gives
INITIAL values no sliders: in set-up mode the constants rate and other rate get sliders,
the INITIAL value start level and the auxiliary share none; a click beside rate's slider
opens its settings, which show no element list for a variable without subscripts, and OK
with a new value shows it on the slider. In live mode a double click on start level gives
it a test input of the slider kind: a slider comes under it, and a value set there holds
through the initial section: the stock starts from it and its behaviour graph follows."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer, run_xdotool
from classic_screen import CLASSIC, exit_cleanly, region, sketch_pane
from classic_sliders import SLIDER_WIDTH, drawn_width, picture, slider_box
from classic_toolbar import Toolbar

# Words of classic_slider_initial.mdl: centre and half height at zoom 100.
RATE = (150, 300, 12)
OTHER_RATE = (150, 400, 12)
START_LEVEL = (450, 300, 12)
SHARE = (450, 400, 12)


def stock_picture(t, app, shot):
    """A digest of the pixels of the Stock word (centre 300, 150, half sizes 60, 30)."""
    x, y, _, _ = sketch_pane(app).extents()
    return region(t.screenshot(shot), x + 1 + 240, y + 1 + 120, 120, 60, "-format", "%#")


def set_in_settings(t, app, word, value, shot):
    """A click beside the value box of WORD's slider, VALUE typed into its settings, OK."""
    x, y, width, _ = slider_box(app, word)
    click_at(x + width - 4, y + 6)
    dialog = app.window("Slider Settings")
    if dialog.find(("combo box",)):
        raise a11y.Failure("the settings of a variable without subscripts show an element list")
    dialog.field("Value").set_text(value)
    t.screenshot(shot)
    dialog.button("OK").click()
    app.window_gone(dialog)


def test(t):
    model = os.path.join(t.work, "model.mdl")
    source = os.path.join(t.testdata, "models", "classic_slider_initial.mdl")
    shutil.copy(source, model)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="model.mdl")
    bar = Toolbar(t, app)

    bar.click("setup")
    for word, name in ((RATE, "rate"), (OTHER_RATE, "other rate")):
        a11y.wait_for(lambda: drawn_width(t, app, word, "setup_sliders") > SLIDER_WIDTH // 2,
                      f"a slider under {name}", 15)
    for word, name in ((START_LEVEL, "the INITIAL value start level"), (SHARE, "the auxiliary share")):
        if drawn_width(t, app, word, "setup_sliders") > SLIDER_WIDTH // 2:
            raise a11y.Failure(f"{name} has a slider")
    t.screenshot("initial_sliders")
    before = picture(t, app, RATE, "rate_before")
    set_in_settings(t, app, RATE, "3", "rate_settings")
    a11y.wait_for(lambda: picture(t, app, RATE, "rate_after_ok") != before,
                  "rate's slider to show the value set", 10)

    # live: a test input of the slider kind on the INITIAL value
    bar.click("live")
    a11y.wait_for(lambda: drawn_width(t, app, RATE, "live") > SLIDER_WIDTH // 2, "the live sliders", 30)
    x0, y0, _, _ = sketch_pane(app).extents()
    move_pointer(x0 + 1 + START_LEVEL[0], y0 + 1 + START_LEVEL[1])
    run_xdotool("click", "--repeat", "2", "--delay", "80", "1")
    dialog = app.window("Test Input")
    if not dialog.radio_button("Slider").checked:
        raise a11y.Failure("an INITIAL value's new test input is no slider")
    dialog.button("OK").click()
    app.window_gone(dialog)
    a11y.wait_for(lambda: drawn_width(t, app, START_LEVEL, "live_initial_slider") > SLIDER_WIDTH // 2,
                  "a slider under start level", 30)
    t.screenshot("live_initial_slider")
    stock_before = stock_picture(t, app, "stock_before")
    set_in_settings(t, app, START_LEVEL, "25", "start_level_settings")
    a11y.wait_for(lambda: stock_picture(t, app, "stock_after") != stock_before,
                  "Stock's behaviour graph to start from the value set on start level's slider", 30)
    t.screenshot("live_initial_slider_set")
    bar.click("leave live")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
