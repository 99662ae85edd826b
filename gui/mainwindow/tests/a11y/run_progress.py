"""A long run from outside, in a pelgor started on a model of a million months in steps of
1/128 with a settings file on disk: Simulate > Simulate... and its Simulate button put up
the Simulating window, whose first line shows TIME going up; its Cancel button and No to the
question that follows stop the run, and the window goes. The window's screenshot is run_progress_time.png."""
import os
import shutil

import pelgor_a11y as a11y


def shown_time(window):
    """TIME on the window's first line ("Time 1234"), or None."""
    for label in window.find_all(["label"]):
        parts = label.name.split()
        if len(parts) == 2 and parts[0] == "Time":
            try:
                return float(parts[1])
            except ValueError:
                pass
    return None


def test(t):
    model = os.path.join(t.work, "slow.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_slow_run.mdl"), model)
    app = t.start_pelgor(model, title="slow.mdl")
    app.menu("Simulate", "Simulate...")
    dialog = app.window("Simulate")
    dialog.button("Simulate").click()
    busy = app.window("Simulating", timeout=20)
    first = a11y.wait_for(lambda: shown_time(busy), "TIME on the window's first line", timeout=30)
    later = a11y.wait_for(lambda: (shown_time(busy) or 0) > first and shown_time(busy),
                          "TIME to go up", timeout=30)
    t.screenshot("run_progress_time")
    busy.button("Cancel").click()
    # the engine asks whether to stop after this save or now: No stops now
    app.window("Question", timeout=20).button("No").click()
    app.window_gone(busy, timeout=30)
    if later >= 1e6:
        raise a11y.Failure(f"the run reached FINAL TIME ({later}) before Cancel")

    status = app.exit_answering_no()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


if __name__ == "__main__":
    a11y.run(test)
