"""The classic log view through the real menus: Output Windows > Log File opens a text
window in a wrapper frame that the Window menu lists, and File > Save Output As of that
window writes what it shows: the log file's lines."""
import os
import shutil
import time

import pelgor_a11y as a11y
from classic_screen import CLASSIC, exit_cleanly


def test(t):
    model = os.path.join(t.work, "stocks.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="stocks.mdl")
    log_path = os.path.join(t.home, "pelnil.err")
    a11y.wait_for(lambda: os.path.exists(log_path), "the log file", 10)

    app.menu("Output Windows", "Log File")
    # the Window menu lists it under its title
    app.open_menu("Window", "Log File")
    app.close_menus()
    t.screenshot("log_view")

    # chosen in the Window menu it is the active window, which File > Save Output As saves
    app.menu("Window", "Log File")
    app.menu("File", "Save Output As...")
    chooser = app.window("Save Text As")
    saved = os.path.join(t.work, "log_view.txt")
    # the chooser starts in the model's folder, the work folder, with the name field in the
    # focus (a bare name keeps the path completion's pop-up away)
    app.type(os.path.basename(saved))
    a11y.wait_for(lambda: chooser.find(("text",), where=lambda n: n.text == os.path.basename(saved)) is not None,
                  "the name in the chooser", 10)
    # the chooser sometimes lets a click on Save pass while it still checks the name: a
    # chooser still open a few seconds later gets the click again
    for attempt in range(3):
        chooser.button("Save").click()
        time.sleep(1)
        try:
            a11y.wait_for(lambda: os.path.exists(saved), "the saved log view", 5)
            break
        except a11y.Failure:
            if attempt == 2 or not app.find_window("Save Text As"):
                raise
    app.window_gone(chooser)
    with open(saved, encoding="utf-8", errors="replace") as shown, \
            open(log_path, encoding="utf-8", errors="replace") as log:
        shown_lines, log_lines = shown.read().splitlines(), log.read().splitlines()
    if not shown_lines:
        raise a11y.Failure("the log view shows no line")
    # the log may have grown since the view read it
    if log_lines[:len(shown_lines)] != shown_lines:
        raise a11y.Failure(f"the log view shows {shown_lines!r}, the log file holds {log_lines!r}")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
