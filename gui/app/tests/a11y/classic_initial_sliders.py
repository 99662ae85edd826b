"""INITIAL values with sliders on the classic sketch: the model's option (in its file) gives
start level, an INITIAL value, a slider in set-up mode beside the constant's, while the
auxiliary share gets none; a click beside the INITIAL value's slider opens its settings,
which show no element list for a variable without subscripts, and OK with a new value
shows it on the slider."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import CLASSIC, exit_cleanly
from classic_sliders import SLIDER_WIDTH, drawn_width, picture, slider_box
from classic_toolbar import Toolbar

# Words of classic_slider_initial.mdl: centre and half height at zoom 100.
RATE = (150, 300, 12)
START_LEVEL = (450, 300, 12)
SHARE = (450, 400, 12)


def test(t):
    model = os.path.join(t.work, "model.mdl")
    source = os.path.join(t.testdata, "models", "classic_slider_initial.mdl")
    shutil.copy(source, model)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="model.mdl")
    bar = Toolbar(t, app)

    bar.click("setup")
    for word, name in ((RATE, "rate"), (START_LEVEL, "start level")):
        a11y.wait_for(lambda: drawn_width(t, app, word, "setup_sliders") > SLIDER_WIDTH // 2,
                      f"a slider under {name}", 15)
    if drawn_width(t, app, SHARE, "setup_sliders") > SLIDER_WIDTH // 2:
        raise a11y.Failure("the auxiliary share has a slider")
    t.screenshot("initial_sliders")
    before = picture(t, app, START_LEVEL, "initial_before")

    x, y, width, _ = slider_box(app, START_LEVEL)
    click_at(x + width - 4, y + 6)
    dialog = app.window("Slider Settings")
    if dialog.find(("combo box",)):
        raise a11y.Failure("the settings of a variable without subscripts show an element list")
    dialog.field("Value").set_text("25")
    t.screenshot("initial_settings")
    dialog.button("OK").click()
    app.window_gone(dialog)
    a11y.wait_for(lambda: picture(t, app, START_LEVEL, "initial_after_ok") != before,
                  "the INITIAL value's slider to show the value set", 10)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
