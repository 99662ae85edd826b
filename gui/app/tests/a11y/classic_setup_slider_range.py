"""The set-up slider of a constant without a range of its own fits its value: birth rate
(0.03) of classic_population.mdl gets 0 to 0.2, as a live slider of the toolkit would. A
value set on it in set-up (its settings' Value and OK) is the value when Live starts:
its settings show it again, and the live run, on disk once Live is left, equals pelgor-cli's
run of the model with it."""
import os

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import CLASSIC, compare_with_cli_run, exit_cleanly, model_and_cli_copy
from classic_sliders import SLIDER_WIDTH, drawn_width, slider_box
from classic_toolbar import Toolbar

# birth rate's word in classic_population.mdl: centre and half height at zoom 100
BIRTH_RATE = (250, 350, 8)


def open_settings(app):
    x, y, width, _ = slider_box(app, BIRTH_RATE)
    click_at(x + width - 4, y + 6)
    return app.window("Slider Settings")


def numbers(dialog):
    return tuple(float(dialog.field(name).text) for name in ("Value", "Minimum", "Maximum"))


def test(t):
    model = model_and_cli_copy(t, "classic_population.mdl", ("birth rate= 0.03\n", "birth rate= 0.125\n"))
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="model.mdl")
    bar = Toolbar(t, app)
    idle = bar.picture("idle_toolbar")

    bar.click("setup")
    a11y.wait_for(lambda: drawn_width(t, app, BIRTH_RATE, "setup_sliders") > SLIDER_WIDTH // 2,
                  "a slider under birth rate", 15)
    dialog = open_settings(app)
    t.screenshot("setup_settings")
    value, low, high = numbers(dialog)
    if (round(value, 6), low, high) != (0.03, 0, 0.2):
        raise a11y.Failure(f"birth rate's set-up slider shows {value} in {low} to {high}, not 0.03 in 0 to 0.2")
    dialog.field("Value").set_text("0.125")  # a float: the model holds its constants as floats
    dialog.button("OK").click()
    app.window_gone(dialog)

    # no run file yet: Live starts without asking to replace one
    bar.click("live")
    a11y.wait_for(lambda: drawn_width(t, app, BIRTH_RATE, "live") > SLIDER_WIDTH // 2, "the live sliders", 30)
    dialog = open_settings(app)
    t.screenshot("live_settings")
    value, low, high = numbers(dialog)
    if round(value, 6) != 0.125:
        raise a11y.Failure(f"birth rate's live slider shows {value}, not the 0.125 set in set-up")
    dialog.button("Cancel").click()
    app.window_gone(dialog)
    bar.click("leave live")
    a11y.wait_for(lambda: bar.picture("live_left") == idle, "the idle toolbar after leaving live", 15)
    compare_with_cli_run(t, os.path.join(t.work, "Current.ydfx"))
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
