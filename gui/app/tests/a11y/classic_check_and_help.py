"""Ctrl+T and Help Topics in the classic windows of a fresh pelgor: Ctrl+T checks the model
and says that it checked out fine; Help Topics hands the documentation's index to the
program's link opener (PELGOR_LINK_OPENER), and says so when no browser opened it."""
import os
import shutil
import stat

import pelgor_a11y as a11y
from classic_screen import CLASSIC, exit_cleanly, in_front, sketch_key


def opener(t, name, status):
    """A link opener script that writes what it is given into NAME.txt and ends with STATUS:
    the script's path and the record's."""
    record = os.path.join(t.work, name + ".txt")
    script = os.path.join(t.work, name + ".sh")
    with open(script, "w", encoding="utf-8") as out:
        out.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{record}"\nexit {status}\n')
    os.chmod(script, os.stat(script).st_mode | stat.S_IXUSR)
    return script, record


def answered(app, kind, what):
    """The box of KIND (Information, Error) that comes, its text, once answered with OK."""
    box = a11y.wait_for(lambda: app.find_window(kind), what, 20)
    text = box.said
    box.button("OK").click()
    app.window_gone(box)
    return text


def test(t):
    model = os.path.join(t.work, "model.mdl")
    # a model that checks without a note
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), model)
    failing, tried = opener(t, "no_browser", 1)
    t.session.env["PELGOR_LINK_OPENER"] = failing
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor(model, title="model.mdl")
    in_front(app, "model.mdl")

    sketch_key(app, "ctrl+t")
    said = answered(app, "Information", "the model check's answer to Ctrl+T")
    if "checked out fine" not in said:
        raise a11y.Failure(f"Ctrl+T says {said!r}")

    app.menu("Help", "Help Topics")
    said = answered(app, "Error", "the word that no browser opened the help")
    t.screenshot("no_browser")
    if "No browser opened the help page" not in said:
        raise a11y.Failure(f"a failed opener is told as {said!r}")
    pages = open(tried, encoding="utf-8").read().split()
    if len(pages) != 1 or not pages[0].endswith("index.html"):
        raise a11y.Failure(f"Help Topics gave the opener {pages!r}")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
