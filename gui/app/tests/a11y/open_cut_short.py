"""A model cut short before its control section, opened in a fresh pelgor with its
settings file on disk (from the command line and through File > Open Model), says at the
open which of the variables a run needs it has no equation for, in the message window;
so does a second one opened while the first one's message window is still open (that
window goes with its model), and one opened while the first one's window is kept open,
in a window of its own; a whole model opens without that word."""
import os
import shutil

import pelgor_a11y as a11y

CUT = """{UTF-8}
stock = INTEG(inflow, 100)
\t~\tWidget
\t~\t\t|

inflow = 5
\t~\tWidget/Year
\t~\t\t|

FINAL TIME = 10
\t~\tYear
\t~\t\t|
"""
LACKS = "The model cannot be simulated: it has no equation for INITIAL TIME, TIME STEP, SAVEPER"


def said(app, name=""):
    messages = app.window(contains="Messages: " + name, timeout=20)
    return messages, messages.find(("text",)).text


def close(app, window):
    # under load the window manager can take the key before the window has the focus
    for attempt in range(3):
        app.key("alt+F4", window=window)
        try:
            app.window_gone(window, timeout=8)
            return
        except a11y.Failure:
            if attempt == 2:
                raise


def opened_lacking(t, app, path, what, shot=None):
    """PATH opened through File > Open Model; its message window says LACKS."""
    name = os.path.basename(path)
    app.activate(app.main)
    app.open_model(path)
    a11y.wait_for(lambda: name in app.main.name, f"{name} to open", 20)
    messages, text = said(app, name)
    if shot:
        t.screenshot(shot)
    if LACKS not in text:
        raise a11y.Failure(f"{what}, the message window of {name} says {text!r}")
    return messages


def test(t):
    cut = os.path.join(t.work, "cut.mdl")
    with open(cut, "w", encoding="utf-8") as out:
        out.write(CUT)
    second = os.path.join(t.work, "second.mdl")
    with open(second, "w", encoding="utf-8") as out:
        out.write(CUT.replace("inflow = 5", "inflow = 7"))
    good = os.path.join(t.work, "good.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), good)

    app = t.start_pelgor(cut, title="cut.mdl")
    messages, text = said(app)
    t.screenshot("cut_short_at_start")
    if LACKS not in text:
        raise a11y.Failure(f"the message window says {text!r}")

    # the first model's message window stays open while the second one opens
    close(app, opened_lacking(t, app, second, "opened second", shot="second_cut_short"))

    app.activate(app.main)
    app.open_model(good)
    a11y.wait_for(lambda: "good.mdl" in app.main.name, "good.mdl to open", 20)
    shown = app.find_window(contains="Messages: ")
    if shown is not None and "no equation for" in shown.find(("text",)).text:
        raise a11y.Failure("a whole model is said to lack equations")

    messages = opened_lacking(t, app, cut, "opened through the menu")

    # kept open (File > Keep Window), the window keeps cut.mdl's messages alone: the next
    # model's come in a window of its own (before, they were added to the kept one, under
    # cut.mdl's name)
    app.menu("File", "Keep Window", window=messages)
    kept = app.window("Messages: cut.mdl (kept)", timeout=10)
    opened_lacking(t, app, second, "after a kept message window", shot="after_kept_messages")
    kept_text = kept.find(("text",)).text
    if kept_text.count(LACKS) != 1:
        raise a11y.Failure(f"the message window kept for cut.mdl took the next model's lines: {kept_text!r}")
    app.activate(app.main)
    app.exit_cleanly()


if __name__ == "__main__":
    a11y.run(test)
