"""In classic mode, in a fresh pelgor with a settings file on disk: a run that stops on a
floating-point error reports its messages into the classic message window, a text window
in a wrapper frame that the Window menu lists, whose File > Save Output As writes the
messages; a second run's messages go to the same window while it is open."""
import os
import shutil

import pelgor_a11y as a11y
from classic_screen import CLASSIC, exit_cleanly, save_in_chooser, window_menu_labels
from classic_toolbar import Toolbar

FAULT = "Floating point error computing x at time 3"


def run_to_fault(t, app, bar, run):
    """Simulates as RUN from the toolbar and answers the box that says the run stopped."""
    bar.field.set_text(run)
    bar.click("simulate")
    stopped = a11y.wait_for(lambda: app.find_window("Error"), "the box that says the run stopped", 60)
    t.screenshot(f"stopped_{run}")
    stopped.button("OK").click()
    app.window_gone(stopped)


def message_windows(app, known):
    """The Window menu's labels other than the KNOWN ones."""
    return [label for label in window_menu_labels(app) if label not in known]


def test(t):
    model = os.path.join(t.work, "fault.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "run_fp_fault.mdl"), model)
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor(model, title="fault.mdl")
    bar = Toolbar(t, app)
    known = window_menu_labels(app)
    if app.find_window(contains="Messages"):
        raise a11y.Failure("a message window stands before any message")

    run_to_fault(t, app, bar, "first")
    a11y.wait_for(lambda: message_windows(app, known), "the message window in the Window menu", 15)
    added = message_windows(app, known)
    if len(added) != 1:
        raise a11y.Failure(f"the run added {added} to the Window menu, not one message window")
    # the toolkit's message window stays away in classic mode
    if app.find_window(contains="Messages"):
        raise a11y.Failure("the messages went to the toolkit's message window")
    t.screenshot("message_window")

    # chosen in the Window menu it is the active window, which File > Save Output As saves
    app.menu("Window", added[0])
    app.menu("File", "Save Output As...")
    saved = os.path.join(t.work, "messages.txt")
    save_in_chooser(app, "Save Text As", saved)
    with open(saved, encoding="utf-8", errors="replace") as shown:
        text = shown.read()
    if FAULT not in text:
        raise a11y.Failure(f"the message window holds {text!r}, without the run's fault")

    # the next run writes into the same window
    run_to_fault(t, app, bar, "second")
    if message_windows(app, known) != added:
        raise a11y.Failure(f"after the second run the Window menu adds {message_windows(app, known)}, not {added}")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
