"""The reference-mode tool on a stock of a model without sets, in a fresh pelgor with a
settings file on disk: the name typed for the new set is checked against the run files
beside the model (a simulation's run asks before it would be replaced, and No asks for
another name), and the first set becomes the model's data list, as the saved file shows."""
import os
import shutil

import pelgor_a11y as a11y


def test(t):
    model = os.path.join(t.work, "lookups.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "lookup_session.mdl"), model)
    t.run_cli("run", model, "--run", "sim")  # a simulation's run beside the model
    if not os.path.exists(os.path.join(t.work, "sim.ydfx")):
        raise a11y.Failure("pelgor-cli wrote no sim.ydfx")
    app = t.start_pelgor(model, title="lookups.mdl")
    sketch = app.main.wait(("scroll pane",), None, "the sketch")
    x, y, _, _ = sketch.extents()
    # the reference-mode tool of the sketch tool bar (drawn, so clicked where it lies), then
    # the stock at (450, 150) of the sketch
    a11y.click_at(x + 637, y - 23)
    a11y.click_at(x + 450, y + 150)

    def name_prompt():
        prompt = app.window("Pelgor")
        prompt.label("Name of the reference-mode set")
        return prompt
    prompt = name_prompt()
    app.type("sim")
    t.screenshot("set_name_prompt")
    prompt.button("OK").click()
    def asking_about_sim():
        for window in app.windows():
            if window.find_all(("label",), None, where=lambda n: "sim" in n.name and "exists" in n.name):
                return window
        return None
    question = a11y.wait_for(asking_about_sim, "the question about the simulation's run")
    t.screenshot("replace_run_question")
    question.button("No").click()
    prompt = name_prompt()
    app.key("ctrl+a")
    app.type("observed")
    prompt.button("OK").click()
    app.window("Reference Mode")
    t.screenshot("reference_mode_pane")

    stamp = os.stat(model).st_mtime_ns
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: os.stat(model).st_mtime_ns != stamp, "Ctrl+S to write the model", timeout=20)
    with open(model, encoding="utf-8") as source:
        lines = [line.rstrip("\n") for line in source]
    if not any(line.startswith("31:") and line.endswith(",observed") for line in lines):
        raise a11y.Failure("the saved model has no set named observed")
    if "13:observed" not in lines:
        raise a11y.Failure(f"the first set did not become the data list: {[l for l in lines if l.startswith('13:')]}")
    if os.path.getsize(os.path.join(t.work, "sim.ydfx")) == 0:
        raise a11y.Failure("the simulation's run was touched")


if __name__ == "__main__":
    a11y.run(test)
