"""Errors a user can find, in a fresh pelgor with its settings file on disk: a model whose
b does not parse asks to be kept naming b and its line; kept, the message window names
the same first error and why b did not parse; Model > Check Model lists it in the syntax-error pane at b and its
line, a double click on the row opens b in the equation editor with its units, and the
corrected text is saved. Edit > Find Variable and the shadow tool over empty sketch take
the row their picker selected for part of a name (the graph tool then graphs that
variable); Model > Units Check with a word selected says it checked the selection only,
and with nothing selected checks the model."""
import os

import pelgor_a11y as a11y
from a11y_nodes import click_at, run_xdotool

# b's equation, on line 6, does not parse
EQUATIONS = """{UTF-8}
a = 1
\t~\tperson
\t~\t\t|

b = a + * 2
\t~\tperson
\t~\t\t|

shipping time = 3
\t~\tYear
\t~\t\t|

average lifetime = 70
\t~\tYear
\t~\t\t|

INITIAL TIME = 0 ~ Year ~|
FINAL TIME = 10 ~ Year ~|
TIME STEP = 1 ~ Year ~|
SAVEPER = TIME STEP ~ Year ~|
"""
# the words, at sketch positions
WORDS = {"a": (200, 150), "b": (400, 150), "shipping time": (200, 300), "average lifetime": (400, 300)}


def sketch_section():
    lines = ["\\\\\\---/// Sketch information - do not modify anything except names",
             "V300  Do not put anything below this section - it will be ignored", "*View 1",
             "$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0"]
    for number, (name, (x, y)) in enumerate(WORDS.items(), 1):
        lines.append(f"10,{number},{name},{x},{y},40,20,8,3,0,0,0,0,0,0,0,0,0,0,0,0")
    lines.append("///---\\\\\\")
    return "\n".join(lines) + "\n"


def answer_box(app, title, button, expected):
    """The box titled TITLE says EXPECTED (a part of its text) and is answered with BUTTON."""
    box = app.window(title)
    text = box.said
    if expected not in text:
        raise a11y.Failure(f"the box {title!r} says {text!r}, not {expected!r}")
    box.button(button).click()
    app.window_gone(box)


def sketch_point(app, x, y):
    """The screen point of sketch position X, Y: the sketch is the panel in the main
    window's scroll pane, unscrolled and at 100 %."""
    # waited for: after a dialog closes the main window's tree can be rebuilt a moment later
    panel = app.main.wait(("scroll pane",), what="the sketch's scroll pane").wait(("panel",), what="the sketch")
    left, top, _, _ = panel.extents()
    return left + x, top + y


def test(t):
    model = os.path.join(t.work, "errors.mdl")
    with open(model, "w", encoding="utf-8") as out:
        out.write(EQUATIONS + sketch_section())
    app = t.start_pelgor(model, settings={"CheckForUpdatesOnStartup": "1,1", "DarkMode": "0"})

    # the question names b and its line; kept, the message window names it too
    app.window("Question")
    t.screenshot("keep_question")
    answer_box(app, "Question", "Yes", "the first is in b (line 6). Keep it anyway?")
    a11y.wait_for(lambda: "errors.mdl" in app.main.name, "the model to be kept", 20)
    messages = app.window(contains="Messages: ")
    said = messages.find(("text",)).text
    if "The model has errors; the first is in b (line 6)" not in said:
        raise a11y.Failure(f"the message window says {said!r}")
    # with the reason the editor shows at the error
    if "did not parse (Expecting an operand after the operator)" not in said:
        raise a11y.Failure(f"the message window leaves out why b did not parse: {said!r}")
    # under load the window manager can take the key before it has given the window the
    # focus: the key is sent again until the window closes
    for attempt in range(3):
        app.key("alt+F4", window=messages)
        try:
            app.window_gone(messages, timeout=8)
            break
        except a11y.Failure:
            if attempt == 2:
                raise

    # Check Model lists the error at b and its line; a double click on it opens b
    app.activate(app.main)
    app.menu("Model", "Check Model")
    row = a11y.wait_for(lambda: app.main.find(("table cell",), where=lambda n: "The equation of b in line 6" in n.name),
                        "a row of the syntax-error pane naming b and line 6")
    if app.main.find(("check box",), "SYNTAX:(1)") is None:
        raise a11y.Failure("the syntax-error pane counts no syntax error")
    t.screenshot("syntax_pane")
    x, y = row.centre()
    run_xdotool("mousemove", str(x), str(y), "click", "--repeat", "2", "--delay", "80", "1")
    editor = app.window("Equation Editor")
    units = editor.field("Units")
    if units.text != "person":
        raise a11y.Failure(f"b opened with the units {units.text!r}")
    t.screenshot("editor_at_error")
    # the equation text is drawn: typed into where it stands, below the page's tools
    left, top, width, height = editor.extents()
    click_at(left + width // 2, top + height * 3 // 4)
    app.key("ctrl+a")
    app.type("a * 2")
    app.key("Escape")
    app.window_gone(editor)
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: "*" not in app.main.name, "the save", 20)
    with open(model, encoding="utf-8") as saved:
        compact = "".join(saved.read().split())
    if "b=a*2~person" not in compact:
        raise a11y.Failure("b's corrected equation is not in the file")
    t.run_cli("check", model)

    # a run, then the pickers take the row they selected for part of a name
    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, "Current.ydfx")), "the run", 60)

    def graph_shows(name):
        app.key("ctrl+1", window=app.main)
        graph = app.window(f"Graph: {name}")
        app.key("alt+F4", window=graph)
        app.window_gone(graph)

    app.key("ctrl+f", window=app.main)
    picker = app.window("Find Variable...")
    picker.field("Name contains").set_text("shipping")
    if not picker.row("shipping time").selected:
        raise a11y.Failure("typing part of the name selected no row")
    t.screenshot("find_variable")
    app.key("Return")
    app.window_gone(picker)
    graph_shows("shipping time")

    app.key("9", window=app.main)  # the shadow tool
    click_at(*sketch_point(app, 700, 500))
    picker = app.window("Place an existing variable")  # the tool's own picker title
    app.type("average")
    a11y.wait_for(lambda: picker.row("average lifetime").selected, "the row average lifetime to be selected")
    app.key("Return")
    app.window_gone(picker)
    graph_shows("average lifetime")

    # Units Check of a selected word, then of the model (a message box is named by its
    # kind on the bus, "Information" for both: their texts tell them apart). The keys of
    # the tools reach the sketch once it has the focus: a click on empty sketch gives it,
    # and with the shadow tool still pressed opens its picker, which Escape cancels.
    click_at(*sketch_point(app, 700, 650))
    picker = app.window("Place an existing variable")
    app.key("Escape")
    app.window_gone(picker)
    app.key("2")  # the move tool
    click_at(*sketch_point(app, *WORDS["a"]))
    app.menu("Model", "Units Check")
    t.screenshot("units_check_selection")
    answer_box(app, "Information", "OK", "Checked the units of the selection only (a)")
    click_at(*sketch_point(app, 700, 650))
    app.menu("Model", "Units Check")
    answer_box(app, "Information", "OK", "The units check found no problems")

    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: "*" not in app.main.name, "the save", 20)
    app.exit_cleanly()


if __name__ == "__main__":
    a11y.run(test)
