"""A run refused or stopped says why, in a fresh pelgor with a settings file on disk. A model
whose x has two equations, with a run file Current.ydfx beside it: Simulate (Ctrl+R) says at
once that the model has errors and names x and its error, asks nothing about replacing the
run file, and leaves that file as it was. The division-by-zero model (x = 1 / (fault time -
Time), fault time 3): the box that says the run stopped names x and the time 3, as the
message window does. A new arrow (the arrow tool, a click on capacity, one on births) into a
variable with an equation: the lock tool's sketch marks births, Ctrl+R names it and says to
open its equation, its equation editor (T and a click) says its causes changed over the
equation as it was, and once Escape has kept that equation the mark is gone and the run
goes."""
import os
import shutil

import pelgor_a11y as a11y
from model_steps import sketch_point
from screen_pixels import pixels

REFUSED = """{UTF-8}
x = INTEG(1, 0) ~ widget ~|
x = 2 ~ widget ~|
y = x * 2 ~ widget ~|
INITIAL TIME = 0 ~ Day ~|
FINAL TIME = 10 ~ Day ~|
TIME STEP = 1 ~ Day ~|
SAVEPER = TIME STEP ~ Day ~|
"""


def first_box(app):
    """The first message box that opens: an error or a question."""
    return a11y.wait_for(lambda: app.find_window("Error") or app.find_window("Question"), "a message box", 30)


# gui_crowding.mdl: births' word (half sizes 30 and 11), capacity's, and empty sketch
BIRTHS = (270, 228)
CAPACITY = (600, 420)
EMPTY = (800, 600)
# the equations tool's mark of a variable that needs an equation: white XOR the grey
MARK = (80, 80, 80)


def births_marked(t, app, name):
    """Whether the fill of births' word, left of its name, shows the mark; the selection is
    cleared first (a click on empty sketch), which has a look of its own."""
    a11y.click_at(*sketch_point(app, *EMPTY))
    x, y = sketch_point(app, BIRTHS[0] - 27, BIRTHS[1] - 4)
    fill = [p for row in pixels(t.screenshot(name), x, y, 4, 8) for p in row]
    return sum(p == MARK for p in fill) > len(fill) // 2


def open_editor(app, at):
    """The equations tool (T) and a click at sketch point AT; the key may reach the sketch
    before a box just closed has given the focus back: then both are given again."""
    for attempt in range(3):
        app.key("Escape", "T", window=app.main)
        a11y.click_at(*sketch_point(app, *at))
        try:
            return app.window("Equation Editor", timeout=3)
        except a11y.Failure:
            if attempt == 2:
                raise


def new_cause(t):
    folder = os.path.join(t.work, "cause")
    os.makedirs(folder)
    model = os.path.join(folder, "crowding.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_crowding.mdl"), model)
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="crowding.mdl")
    if births_marked(t, app, "before_the_arrow"):
        raise a11y.Failure("births is marked before its causes changed")
    app.key("6", window=app.main)
    a11y.click_at(*sketch_point(app, *CAPACITY))
    a11y.click_at(*sketch_point(app, *BIRTHS))
    app.key("1", window=app.main)
    if not births_marked(t, app, "new_cause_marked"):
        raise a11y.Failure("the lock tool's sketch does not mark births, whose causes changed")

    app.key("ctrl+r", window=app.main)
    box = first_box(app)
    said = box.said
    if box.name != "Error" or "The causes of births changed on the sketch" not in said or "open its equation" not in said:
        raise a11y.Failure(f"the run refused after the new arrow says {said!r}")
    box.button("OK").click()
    app.window_gone(box)

    editor = open_editor(app, BIRTHS)
    bar = editor.wait(("info bar",), what="the editor's message bar", timeout=20)
    t.screenshot("editor_review")
    if bar.find(("label",), where=lambda n: "The causes of births changed" in (n.name or "")) is None:
        raise a11y.Failure(f"the editor does not say what waits: {bar.dump()}")
    app.key("Escape")
    app.window_gone(editor)
    app.key("1", window=app.main)
    if births_marked(t, app, "equation_kept"):
        raise a11y.Failure("births is still marked once its equation was kept")
    run_file = os.path.join(folder, "Current.ydfx")
    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(run_file) or app.find_window("Error"), "the run after the review", 30)
    if app.find_window("Error"):
        raise a11y.Failure(f"the run after the review says {box_text(app.find_window('Error'))!r}")
    app.exit_answering_no()


def test(t):
    folder = os.path.join(t.work, "refused")
    os.makedirs(folder)
    model = os.path.join(folder, "refused.mdl")
    with open(model, "w", encoding="utf-8") as out:
        out.write(REFUSED)
    old_run = os.path.join(folder, "Current.ydfx")
    with open(old_run, "w", encoding="utf-8") as out:
        out.write("an earlier run")
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="refused.mdl")
    app.key("ctrl+r", window=app.main)
    box = first_box(app)
    said = box.said
    t.screenshot("refused_run")
    if box.name != "Error" or "cannot be simulated; the first is in x: x has more than one equation" not in said:
        raise a11y.Failure(f"the first box of the refused run is {box.name!r}: {said!r}")
    box.button("OK").click()
    app.window_gone(box)
    if app.find_window("Question"):
        raise a11y.Failure("the refused run asked a question after its refusal")
    with open(old_run, encoding="utf-8") as source:
        if source.read() != "an earlier run":
            raise a11y.Failure("the refused run replaced the run file")
    app.exit_answering_no()

    fault = os.path.join(t.work, "fault.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "run_fp_fault.mdl"), fault)
    app = t.start_pelgor(fault, settings={"DarkMode": "0"}, title="fault.mdl")
    app.key("ctrl+r", window=app.main)
    box = first_box(app)
    said = box.said
    t.screenshot("division_by_zero")
    if box.name != "Error" or "Floating point error computing x at time 3" not in said:
        raise a11y.Failure(f"the box of the stopped run says {said!r}")
    box.button("OK").click()
    app.window_gone(box)
    messages = app.window(contains="Messages: ")
    listed = a11y.wait_for(lambda: messages.find(("text",)).text, "the message window's text")
    if "Floating point error computing x at time 3" not in listed:
        raise a11y.Failure(f"the message window says {listed!r}")
    app.exit_answering_no()

    new_cause(t)


if __name__ == "__main__":
    a11y.run(test)
