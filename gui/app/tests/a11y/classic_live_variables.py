"""The classic sketch in the live mode, with the real mouse: after a run, Live on the
toolbar shows the dynamic variables' behaviour in their boxes (a screenshot), and a double
click on a variable opens its test-input dialog with the variable's name; a step typed in
and OK close it, and the program ends cleanly. The sketch is drawn, not on the bus: the
word is clicked where the fixture places it (zoom 100, not scrolled)."""

import pelgor_a11y as a11y
from a11y_nodes import move_pointer, run_xdotool
from classic_screen import exit_cleanly, replace_run_file, sketch_pane, start_after_a_run

INFLOW_RATE = (150, 380)


def test(t):
    app, bar, idle = start_after_a_run(t)
    bar.click("live")
    # the live mode's first run writes the run anew
    replace_run_file(app)
    a11y.wait_for(lambda: bar.picture("live") != idle, "the live toolbar", 10)
    t.screenshot("classic_live_behaviour_graphs")

    x0, y0, _, _ = sketch_pane(app).extents()
    # a double click and no more: the dialog opens over the word, under the pointer
    move_pointer(x0 + INFLOW_RATE[0], y0 + INFLOW_RATE[1])
    run_xdotool("click", "--repeat", "2", "--delay", "80", "1")
    dialog = app.window("Test Input")
    dialog.label("Test input for inflow rate")
    override = dialog.check_box("Replace the value by a test input")
    if not override.checked:
        raise a11y.Failure("a new test input is not on")
    step = dialog.radio_button("Step")
    if not step.checked:
        raise a11y.Failure("a constant's new test input is no step")
    t.screenshot("classic_test_input_dialog")
    dialog.button("OK").click()
    app.window_gone(dialog)

    bar.click("leave live")
    a11y.wait_for(lambda: bar.picture("left_live") == idle, "the idle toolbar after leaving live", 15)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
