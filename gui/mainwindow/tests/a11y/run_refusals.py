"""A run refused or stopped says why, in a fresh pelgor with a settings file on disk. A model
whose x has two equations, with a run file Current.ydfx beside it: Simulate (Ctrl+R) says at
once that the model has errors and names x and its error, asks nothing about replacing the
run file, and leaves that file as it was. The division-by-zero model (x = 1 / (fault time -
Time), fault time 3): the box that says the run stopped names x and the time 3, as the
message window does."""
import os
import shutil

import pelgor_a11y as a11y

REFUSED = """{UTF-8}
x = INTEG(1, 0) ~ widget ~|
x = 2 ~ widget ~|
y = x * 2 ~ widget ~|
INITIAL TIME = 0 ~ Day ~|
FINAL TIME = 10 ~ Day ~|
TIME STEP = 1 ~ Day ~|
SAVEPER = TIME STEP ~ Day ~|
"""


def box_text(box):
    return " ".join(label.name for label in box.find_all(("label",)))


def first_box(app):
    """The first message box that opens: an error or a question."""
    return a11y.wait_for(lambda: app.find_window("Error") or app.find_window("Question"), "a message box", 30)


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
    said = box_text(box)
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
    said = box_text(box)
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


if __name__ == "__main__":
    a11y.run(test)
