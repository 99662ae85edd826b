"""The keys of the classic toolbar's run-name field, pressed in the field itself: Return
and Ctrl+R simulate under the name typed, Page Down and Page Up turn the sketch's view,
Ctrl+E sets up, where the browse button beside the second run field puts a chosen run
file into that field and Return simulates under the name typed since (left empty, or no
file that can be written, the run is refused with a word), and Ctrl+B starts the live mode,
where Return re-simulates under the name typed (an empty one refused), and leaves it."""
import os
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at, run_xdotool
from classic_model_windows import sketch_content
from classic_screen import exit_cleanly, start_on_two_stocks
from classic_toolbar import Toolbar

BROWSE_WIDTH = 9  # the narrow browse button right of a run field


def run_file(t, name):
    return os.path.join(t.work, name + ".ydfx")


def refused(t, app, words, what, shot=None):
    """The error box of a refused run says WORDS; OK closes it."""
    box = app.window("Error", timeout=30)
    if words not in box.said:
        raise a11y.Failure(f"the refusal of {what} says {box.said!r}")
    if shot:
        t.screenshot(shot)
    box.button("OK").click()
    app.window_gone(box)


def test(t):
    model, app = start_on_two_stocks(t, runs=("first",))
    bar = Toolbar(t, app)
    idle = bar.picture("idle")
    second_field = lambda: next((f for f in bar.panel.find_all(("text",)) if f != bar.field and f.showing), None)

    for name, key in (("by_return", "Return"), ("by_ctrl_r", "ctrl+r")):
        bar.field.set_text(name)
        app.key(key)
        a11y.wait_for(lambda: os.path.exists(run_file(t, name)), f"{key} in the run-name field to write {name}.ydfx",
                      60)
        a11y.wait_for(lambda: bar.field.text == name and not second_field(), "the idle toolbar after the run", 30)

    # the view keys reach the sketch from the field
    first_view = sketch_content(t, app, "first_view")[2]
    bar.field.focus()
    app.key("Next")
    a11y.wait_for(lambda: sketch_content(t, app, "next_view")[2] != first_view, "Page Down to show the next view", 10)
    bar.field.focus()
    app.key("Prior")
    a11y.wait_for(lambda: sketch_content(t, app, "first_view_again")[2] == first_view,
                  "Page Up to show the first view again", 10)

    # set-up: the second run field, and its browse button chooses the runs it lists
    bar.field.focus()
    app.key("ctrl+e")
    field = a11y.wait_for(second_field, "Ctrl+E to show the set-up toolbar's second run field", 15)
    x, y, width, height = field.extents()
    click_at(x + width + BROWSE_WIDTH // 2, y + height // 2)
    chooser = app.window("Choose Run Files")
    t.screenshot("run_files_chooser")
    app.activate(chooser)
    app.type("first.ydfx")
    app.key("Return")
    app.window_gone(chooser)
    a11y.wait_for(lambda: field.text.endswith("first.ydfx"), "the chosen run in the second run field", 10)

    # the run goes under the name typed in set-up, not the one the field held at Ctrl+E
    # (whose run would be replaced)
    earlier = os.path.getmtime(run_file(t, "by_ctrl_r"))
    bar.field.set_text("set_up_run")
    app.key("Return")
    a11y.wait_for(lambda: os.path.exists(run_file(t, "set_up_run")) or app.find_window("Question"),
                  "Return in set-up to write set_up_run.ydfx", 60)
    if app.find_window("Question"):
        raise a11y.Failure("Return in set-up asks to replace a run, not simulating under set_up_run")
    a11y.wait_for(lambda: not second_field(), "the idle toolbar after the set-up's run", 30)
    if os.path.getmtime(run_file(t, "by_ctrl_r")) != earlier:
        raise a11y.Failure("the set-up's run wrote over by_ctrl_r.ydfx")

    # left empty in set-up, the field refuses the run and says so
    bar.field.focus()
    app.key("ctrl+e")
    a11y.wait_for(second_field, "Ctrl+E to set up again", 15)
    bar.field.focus()
    run_xdotool("key", "ctrl+a")
    run_xdotool("key", "BackSpace")
    a11y.wait_for(lambda: bar.field.text == "", "the run-name field to be empty", 5)
    runs_before = sorted(f for f in os.listdir(t.work) if f.endswith(".ydfx"))
    app.key("Return")
    refused(t, app, "give the run a name", "an empty run name", shot="empty_run_name_refused")
    time.sleep(1)
    if sorted(f for f in os.listdir(t.work) if f.endswith(".ydfx")) != runs_before or not second_field():
        raise a11y.Failure("an empty run name in set-up ran the model or left the set-up")

    # a name that is no file to write: said as from idle, and the chooser for another one;
    # cancelled, no run is made, and the set-up ends as after a run
    bar.field.set_text("no/such")
    app.key("Return")
    refused(t, app, "no/such.ydfx cannot be written", "a run name that is no file")
    chooser = app.window("Name of the run data file", timeout=15)
    app.activate(chooser)
    app.key("Escape")
    app.window_gone(chooser)
    a11y.wait_for(lambda: not second_field(), "the idle toolbar after the chooser was cancelled", 15)
    if sorted(f for f in os.listdir(t.work) if f.endswith(".ydfx")) != runs_before:
        raise a11y.Failure("a run name that is no file ran the model")
    bar.field.focus()
    app.key("ctrl+e")
    a11y.wait_for(second_field, "Ctrl+E to set up once more", 15)

    # Ctrl+B starts the live mode from set-up (under a run name not taken) and leaves it again
    setup = bar.picture("setup")
    bar.field.set_text("live")
    app.key("ctrl+b")
    a11y.wait_for(lambda: not second_field() and bar.picture("live") not in (idle, setup),
                  "Ctrl+B to show the live toolbar", 30)

    # in the live mode Return re-simulates under the name typed since, and an empty field
    # refuses the run with a word
    bar.field.set_text("live_renamed")
    app.key("Return")
    bar.field.focus()
    run_xdotool("key", "ctrl+a")
    run_xdotool("key", "BackSpace")
    a11y.wait_for(lambda: bar.field.text == "", "the run-name field to be empty", 5)
    app.key("Return")
    refused(t, app, "give the run a name", "an empty run name in the live mode")
    bar.field.set_text("live_renamed")
    bar.field.focus()
    app.key("ctrl+b")
    a11y.wait_for(lambda: bar.picture("left_live") == idle, "Ctrl+B to bring the idle toolbar back", 10)
    a11y.wait_for(lambda: os.path.exists(run_file(t, "live_renamed")),
                  "the live run under the name typed in the live mode", 15)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
