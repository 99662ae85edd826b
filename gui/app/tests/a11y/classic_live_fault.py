"""A live re-run that fails, in classic mode with the real mouse: on gui_fault.mdl (ratio =
10 / divisor) a drag of the slider under divisor to 0 stops the re-run on a division by
zero, the behaviour graph in Level's word is tinted yellow and the status line shows the
error beside its first fields; a drag to the slider's other end (divisor 20) takes the tint
and the error away, and the status line shows the live mode's text again. Leaving the live mode leaves its last run in the run
file on disk, equal to pelgor-cli's run of the model with divisor 20."""
import os
import time

import pelgor_a11y as a11y
from classic_screen import (compare_with_cli_run, exit_cleanly, model_and_cli_copy, region, sketch_pane,
                            start_after_a_run)
from classic_sliders import drag, enter_live

# The fixture's words: a centre and the half height (sketch units at zoom 100); Level's
# half width is 40.
DIVISOR = (150, 330, 20)
LEVEL = (300, 200, 20)


def tinted_pixels(t, app, shot):
    """How many pixels inside Level's word are the tint's yellow (the word's pale fill is
    255, 255, 220; the tint lays 255, 255, 128 over it)."""
    x, y, _, _ = sketch_pane(app).extents()
    cx, cy, half = LEVEL
    path = t.screenshot(shot)
    # inside the word's border
    inside = (path, x + 1 + cx - 40 + 3, y + 1 + cy - half + 3, 80 - 6, 2 * half - 6)
    return int(float(region(*inside, "-fx", "r > 0.86 && g > 0.86 && b < 0.78 ? 1 : 0",
                            "-format", "%[fx:mean*w*h]")))


def test(t):
    model_and_cli_copy(t, "gui_fault.mdl", ("divisor = 2\n", "divisor = 20\n"))
    app, bar, idle = start_after_a_run(t, fixture=None)
    run_file = os.path.join(t.work, "Current.ydfx")

    enter_live(t, app, bar, DIVISOR, "divisor")
    time.sleep(1)
    if tinted_pixels(t, app, "live") != 0:
        raise a11y.Failure("a live run that got through tints Level's graph")
    live_status = bar.status_text("live_status")

    # divisor 0: the re-run stops on its first step
    drag(app, DIVISOR, 30, 1)
    a11y.wait_for(lambda: tinted_pixels(t, app, "live_fault") > 1000, "Level's graph to be tinted", 30)
    def status_other_than_live():
        shown = bar.status_text("fault_status")
        return shown if shown != live_status else None
    error_status = a11y.wait_for(status_other_than_live, "the status line to tell of the error", 15)
    if error_status[0] <= live_status[0]:
        raise a11y.Failure(f"the error's status text ({error_status[0]} pixels) is no wider than the live mode's "
                           f"({live_status[0]} pixels)")

    # the slider's top, divisor 20: the run gets through and the tint goes
    # (from a point on the track: the slider's left end holds the settings' arrowhead)
    drag(app, DIVISOR, 30, 90)
    a11y.wait_for(lambda: tinted_pixels(t, app, "live_good") == 0, "the tint to go", 30)
    a11y.wait_for(lambda: bar.status_text("good_status") == live_status, "the live mode's status text back", 15)
    t.screenshot("live_good")

    bar.click("leave live")
    a11y.wait_for(lambda: bar.picture("live_left") == idle, "the idle toolbar after leaving live", 15)
    compare_with_cli_run(t, run_file)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
