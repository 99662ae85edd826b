"""The classic log view through the real menus: Output Windows > Log File opens a text
window in a wrapper frame that the Window menu lists, and File > Save Output As of that
window writes what it shows: the log file's lines."""
import os
import shutil

import pelgor_a11y as a11y
from classic_screen import CLASSIC, exit_cleanly, save_in_chooser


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
    saved = os.path.join(t.work, "log_view.txt")
    # the chooser starts in the model's folder, the work folder
    save_in_chooser(app, "Save Text As", saved)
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
