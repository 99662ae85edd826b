"""The value field of an input slider on a classic sketch (the model's input/output object
on inflow rate, 0 to 20), worked with real keys: in set-up mode a value typed into the
field sets the constant, Tab leaves the field and the slider under inflow rate's word
shows the value too; in the field Page Down shows the model's
next view, where the slider is gone, and Page Up in the sketch brings the first view back; the
run, started with Control+R in the field, equals pelgor-cli's run of the model text with
that value. A drag of the slider under the word, the other way round, changes what the
field shows."""
import os

import pelgor_a11y as a11y
from classic_model_windows import sketch_content
from classic_screen import CLASSIC, compare_with_cli_run, exit_cleanly, model_and_cli_copy, sketch_key
from classic_sliders import INFLOW_RATE, SLIDER_WIDTH, drag, drawn_width, picture
from classic_toolbar import Toolbar


def slider_field(app, text):
    """The input slider's value field, showing TEXT (the toolbar's run-name field is the
    other text field of the window)."""
    return app.main.wait(("text",), where=lambda n: n.text == text, what=f"the input slider's field showing {text}",
                         timeout=15)


def test(t):
    model = model_and_cli_copy(t, "classic_sliders_io.mdl", ("inflow rate = 5\n", "inflow rate = 12\n"))
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="model.mdl")
    bar = Toolbar(t, app)
    idle_bar = bar.picture("idle_toolbar")

    bar.click("setup")
    field = slider_field(app, "5")
    a11y.wait_for(lambda: drawn_width(t, app, INFLOW_RATE, "input_slider_setup") > SLIDER_WIDTH // 2,
                  "the slider under inflow rate", 15)
    under_word = picture(t, app, INFLOW_RATE, "input_slider_setup")
    field.set_text("12")
    app.key("Tab")
    # both controls show one value: the slider under the word follows the field
    a11y.wait_for(lambda: picture(t, app, INFLOW_RATE, "input_slider_typed") != under_word,
                  "the slider under inflow rate to show the typed value", 10)

    # Page Down in the field turns the sketch to the second view (a note and one word: what
    # is drawn takes less room), which has no input slider; Page Up in the sketch brings
    # the first view back with the slider and its value
    first_view = sketch_content(t, app, "first_view")[:2]
    slider_field(app, "12").focus()
    app.key("Next")
    a11y.wait_for(lambda: sketch_content(t, app, "second_view")[:2] != first_view, "Page Down to show the next view", 10)
    a11y.wait_for(lambda: not app.main.find(("text",), where=lambda n: n.text == "12"),
                  "the input slider to go with its view", 10)
    sketch_key(app, "Prior")
    a11y.wait_for(lambda: sketch_content(t, app, "first_view_again")[:2] == first_view,
                  "Page Up to show the first view again", 10)
    # Control+R in the field simulates
    slider_field(app, "12").focus()
    run_file = os.path.join(t.work, "Current.ydfx")
    app.key("ctrl+r")
    a11y.wait_for(lambda: os.path.exists(run_file) and bar.picture("after_run") == idle_bar,
                  "the run to write Current.ydfx and the idle toolbar to come back", 60)
    compare_with_cli_run(t, run_file)

    # and the other way round, in set-up mode again (from the model's values): a drag of
    # the slider under the word moves the field on
    bar.click("setup")
    slider_field(app, "5")
    a11y.wait_for(lambda: drawn_width(t, app, INFLOW_RATE, "setup_again") > SLIDER_WIDTH // 2,
                  "the slider under inflow rate again", 15)
    drag(app, INFLOW_RATE, 30, 90)
    a11y.wait_for(lambda: not app.main.find(("text",), where=lambda n: n.text == "5"),
                  "the input slider's field to follow the slider under the word", 10)
    t.screenshot("input_slider_followed")
    # Exit is refused in set-up mode
    bar.click("setup")
    a11y.wait_for(lambda: bar.picture("setup_left") == idle_bar, "the idle toolbar after leaving set-up", 10)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
