"""A run that divides by zero says so once, in a fresh pelgor with a settings file on disk:
after Ctrl+R and the error box, the message window holds one ERROR line, the floating-point
error at x and its time, and the notes that point at x read as notes."""
import os
import shutil

import pelgor_a11y as a11y

NOTES = ("INFO:        The floating-point error arose while x was computed",
         "INFO:        Check the causes and uses of x for a division by zero or an overflow")


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "run_fp_fault.mdl"), model)
    app = t.start_pelgor(model, title="model.mdl")
    app.key("ctrl+r", window=app.main)
    box = app.window("Error", timeout=30)
    box.button("OK").click()
    messages = app.window(contains="Messages: model.mdl", timeout=30)
    text = messages.wait(("text",), what="the message window's text", timeout=20)
    a11y.wait_for(lambda: "at time 3" in text.text, "the run's error in the message window", timeout=20)
    t.screenshot("fault_notes")
    lines = [line.rstrip() for line in text.text.split("\n")]
    errors = [line for line in lines if "ERROR" in line]
    if len(errors) != 1 or "Floating point error computing x at time 3" not in errors[0]:
        raise a11y.Failure(f"the message window's ERROR lines are {errors}")
    missing = [note for note in NOTES if note not in lines]
    if missing:
        raise a11y.Failure(f"the message window lacks the notes {missing}: {lines}")


if __name__ == "__main__":
    a11y.run(test)
