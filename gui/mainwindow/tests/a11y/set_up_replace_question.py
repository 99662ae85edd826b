"""The simulation set-up asks once before its launch replaces the run file, in a pelgor
started on a model with a settings file on disk: after a run (Ctrl+R) has left
Current.ydfx, Simulate > Simulate... and its Drevlin button ask "Current.ydfx exists
already. Replace it?" once; Yes starts live mode with no second question."""
import os
import shutil

import pelgor_a11y as a11y

QUESTION = "The run data file Current.ydfx exists already. Replace it?"


def question(app):
    """The message box that asks about the run file, when one is showing."""
    for window in app.windows():
        if window.find(("label",), where=lambda n: (n.name or "").strip() == QUESTION) is not None:
            return window
    return None


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), model)
    app = t.start_pelgor(model, title="model.mdl")
    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, "Current.ydfx")), "the run", timeout=30)

    app.menu("Simulate", "Simulate...")
    dialog = app.window("Simulate")
    dialog.button("Drevlin").click()
    box = a11y.wait_for(lambda: question(app), "the question before the run file is replaced", timeout=20)
    t.screenshot("question")
    box.button("Yes").click()
    a11y.wait_for(lambda: not box.showing, "the question to close", timeout=10)

    # live mode shows its Freeze levels box on the simulation tool bar
    def live_or_asked_again():
        if question(app):
            return "asked again"
        return "live" if app.main.find(("check box",), name="Freeze levels") is not None else None
    outcome = a11y.wait_for(live_or_asked_again, "live mode to start", timeout=30)
    if outcome != "live":
        t.screenshot("asked_again")
        raise a11y.Failure("the Drevlin button asked a second time before the run file is replaced")
    app.menu("Simulate", "Stop Live Simulation")
    a11y.wait_for(lambda: app.main.find(("check box",), name="Freeze levels") is None, "live mode to end", 30)


if __name__ == "__main__":
    a11y.run(test)
