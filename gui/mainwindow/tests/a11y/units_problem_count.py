"""A units check that finds one problem says "1 problem", in a fresh pelgor with a settings
file on disk: Model > Units Check on a model whose revenue has other units than its
equation gives, and the box names one problem, not "1 problems"."""
import os
import shutil

import pelgor_a11y as a11y


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "units_mismatch.mdl"), model)
    app = t.start_pelgor(model, title="model.mdl")
    app.menu("Model", "Units Check")
    box = app.window("Error", timeout=30)
    said = box.said
    t.screenshot("units_problem_count")
    if "The units check found 1 problem - see the units report" not in said:
        raise a11y.Failure(f"the units check's box says {said!r}")
    box.button("OK").click()
    app.window_gone(box)


if __name__ == "__main__":
    a11y.run(test)
