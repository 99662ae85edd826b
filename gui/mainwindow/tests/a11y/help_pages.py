"""The documentation pages from outside, with DocumentationAddress in the settings file on
disk: Help > Help Topics, Read Me and Web Page, the equation editor's three help buttons,
"Help on SIN" from the equation text's pop-up menu, the syntax-error pane's help button
after Model > Check Model, and Help in the Reform and Clean dialog, which stays open. Each
hands its page to the desktop's opener, here a script that records it."""
import os

import pelgor_a11y as a11y
from window_steps import exit_cleanly
from a11y_nodes import move_pointer, run_xdotool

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
10,1,wave,1000,400,40,11,8,3,0,0,0,0,0,0,0,0,0,0,0,0
///---\\\\\\
"""


def test(t):
    model = os.path.join(t.work, "wave.mdl")
    with open(model, "w", encoding="utf-8") as out:
        out.write(MODEL)
    opened = os.path.join(t.work, "opened.txt")
    opener = os.path.join(t.work, "opener.sh")
    with open(opener, "w", encoding="utf-8") as out:
        out.write(f"#!/bin/sh\nprintf '%s\\n' \"$1\" >> '{opened}'\n")
    os.chmod(opener, 0o755)
    t.session.env["PELGOR_LINK_OPENER"] = opener
    pages = []

    def expect_page(page):
        """The opener's next line is PAGE below the address (which has no slash at its end)."""
        pages.append("file:///docs/" + page)

        def recorded():
            if not os.path.exists(opened):
                return None
            with open(opened, encoding="utf-8") as source:
                lines = source.read().splitlines()
            return lines if len(lines) >= len(pages) else None
        lines = a11y.wait_for(recorded, f"the opener to be given {pages[-1]}", timeout=10)
        if lines != pages:
            raise a11y.Failure(f"the opener was given {lines}, not {pages}")

    app = t.start_pelgor(model, settings={"DocumentationAddress": "file:///docs"}, title="wave.mdl")
    for item, page in (("Help Topics", "index.html"), ("Read Me", "readme.html"), ("Web Page", "")):
        app.menu("Help", item)
        expect_page(page)

    # the equation tool on wave (at (1000, 400) of the sketch) opens the editor pane
    sketch = app.main.find(["scroll pane"])
    sx, sy, _, _ = sketch.extents()
    app.key("t", window=app.main)
    a11y.click_at(sx + 1000, sy + 3 + 400)
    editor = app.window("Equation Editor")
    # the help buttons of the name, the units and the type, top down
    def three_helps():
        found = editor.find_all(["push button"], "Open the help page")
        return found if len(found) == 3 else None
    helps = a11y.wait_for(three_helps, "the help buttons of the name, units and type", timeout=10)
    t.screenshot("editor")
    for button, page in zip(helps, ("ref_variable_names.html", "ref_units_check.html", "ref_variable_types.html")):
        button.click()
        expect_page("documentation/" + page)

    # SIN, the first word of the equation text (drawn, not on the bus), chosen by a double
    # click; then the text's pop-up menu
    ex, ey, _, _ = editor.extents()
    move_pointer(ex + 42, ey + 323)
    run_xdotool("click", "--repeat", "2", "1")
    app.popup_menu("Help on SIN", ex + 42, ey + 323)
    expect_page("documentation/fn_sin.html")

    app.menu("Model", "Check Model")
    app.main.button("Help on the error list").click()
    expect_page("documentation/")

    app.menu("Model", "Reform and Clean...")
    reform = app.window("Reform and Clean")
    reform.button("Help").click()
    expect_page("documentation/reform_clean.html")
    if not reform.showing:
        raise a11y.Failure("Help closed the Reform and Clean dialog")
    t.screenshot("reform")
    reform.button("Cancel").click()
    app.window_gone(reform)

    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
