"""The help pages the program ships, in a fresh pelgor whose settings file on disk names no
DocumentationAddress: Help > Help Topics, Read Me and Web Page and a help button of the
equation editor open pages that are there, under the data folder (the help index, the
read-me, and the help button's own page). The classic windows' Help > Help Topics
opens the same index; with an address in the settings it opens the address's index. The
desktop's openers are scripts that record what they are given."""
import os

import pelgor_a11y as a11y
from classic_screen import CLASSIC
from window_steps import exit_cleanly

MODEL = """{UTF-8}
wave = SIN(TIME)
\t~\tDmnl
\t~\t\t|

INITIAL TIME = 0 ~ Month ~|
FINAL TIME = 10 ~ Month ~|
TIME STEP = 1 ~ Month ~|
SAVEPER = TIME STEP ~ Month ~|
\\\\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*View 1
$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0
10,1,wave,400,300,40,11,8,3,0,0,0,0,0,0,0,0,0,0,0,0
///---\\\\\\
"""


class Recorder:
    """A script that records each thing it is asked to open, one a line."""

    def __init__(self, t, name):
        self.log = os.path.join(t.work, name + ".txt")
        self.path = os.path.join(t.work, name)
        with open(self.path, "w", encoding="utf-8") as out:
            out.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{self.log}'\n")
        os.chmod(self.path, 0o755)
        self.seen = 0

    def next(self):
        """What it was given next, waited for."""
        def line():
            if not os.path.exists(self.log):
                return None
            with open(self.log, encoding="utf-8") as source:
                lines = source.read().splitlines()
            return lines[self.seen] if len(lines) > self.seen else None
        found = a11y.wait_for(line, "the opener to be given a page", timeout=15)
        self.seen += 1
        return found


def shipped_file(target, ending):
    """The local file TARGET names (a path or a file address), which must end in ENDING
    and be there."""
    path = target[len("file://"):] if target.startswith("file://") else target
    if not path.endswith(ending) or not os.path.isfile(path):
        raise a11y.Failure(f"{target} is no shipped page ending in {ending}")
    with open(path, encoding="utf-8") as source:
        if "<html" not in source.read(2000):
            raise a11y.Failure(f"{path} is no page")
    return path


def toolkit(t, model):
    opener = Recorder(t, "link_opener")
    t.session.env["PELGOR_LINK_OPENER"] = opener.path
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="wave.mdl")
    index = None
    for item, ending in (("Help Topics", "/Help/HTML/index.html"), ("Read Me", "/Help/readme.html"),
                         ("Web Page", "/Help/HTML/index.html")):
        state = app.open_menu("Help", item)
        if not state.enabled:
            raise a11y.Failure(f"Help > {item} is greyed in a fresh install")
        app.close_menus()
        app.menu("Help", item)
        path = shipped_file(opener.next(), ending)
        if item == "Help Topics":
            index = path

    # the equation editor's help on variable names opens its own shipped page
    sketch = app.main.find(["scroll pane"])
    sx, sy, _, _ = sketch.extents()
    app.key("t", window=app.main)
    a11y.click_at(sx + 400, sy + 3 + 300)
    editor = app.window("Equation Editor")

    def helps():
        found = editor.find_all(["push button"], "Open the help page")
        return found if len(found) == 3 else None
    first = a11y.wait_for(helps, "the help buttons of the equation editor", timeout=10)[0]
    if not first.enabled:
        raise a11y.Failure("the equation editor's help button is greyed in a fresh install")
    first.click()
    shipped_file(opener.next(), "/Help/HTML/documentation/ref_variable_names.html")
    exit_cleanly(app)
    del t.session.env["PELGOR_LINK_OPENER"]
    return index


def classic(t, model, index):
    # the classic windows hand a page to the desktop's "xdg-open"
    bin_folder = os.path.join(t.work, "bin")
    os.makedirs(bin_folder)
    opener = Recorder(t, "xdg_open")
    os.rename(opener.path, os.path.join(bin_folder, "xdg-open"))
    t.session.env["PATH"] = bin_folder + os.pathsep + t.session.env.get("PATH", os.environ["PATH"])
    for settings, expected in ((dict(CLASSIC), index),
                               (dict(CLASSIC, DocumentationAddress="https://docs.example.org/pelgor"),
                                "https://docs.example.org/pelgor/index.html")):
        t.write_settings(settings)
        app = t.start_pelgor(model, title="wave.mdl")
        app.menu("Help", "Help Topics")
        given = opener.next()
        if given != expected:
            raise a11y.Failure(f"the classic Help Topics opened {given}, not {expected}")
        exit_cleanly(app)


def test(t):
    model = os.path.join(t.work, "wave.mdl")
    with open(model, "w", encoding="utf-8") as out:
        out.write(MODEL)
    index = toolkit(t, model)
    classic(t, model, index)


if __name__ == "__main__":
    a11y.run(test)
