"""An optimization shows what it found, in a pelgor started on a calibration model with a
settings file on disk: Simulate > Simulate... and its Optimize button search for the
constant k; the message window opens with the best payoff and k = 3, and the log file
holds both lines too."""
import os
import shutil

import pelgor_a11y as a11y

FILES = ("gui_calibration.mdl", "gui_calibration.ypd", "gui_calibration.yoc")
LINES = ("simulations, best payoff 0", "k = 3")


def test(t):
    for name in FILES:
        shutil.copy(os.path.join(t.testdata, "models", name), os.path.join(t.work, name))
    app = t.start_pelgor(os.path.join(t.work, FILES[0]), title=FILES[0])
    app.menu("Simulate", "Simulate...")
    dialog = app.window("Simulate")
    dialog.button("Optimize").click()
    app.window_gone(dialog, timeout=30)
    messages = app.window(contains="Messages", timeout=60)
    text = messages.wait(("text",), what="the message window's text", timeout=20)
    a11y.wait_for(lambda: all(line in text.text for line in LINES), "the best payoff and k in the message window",
                  timeout=20)
    t.screenshot("optimize_result")
    with open(os.path.join(t.home, "pelnil.err"), encoding="utf-8", errors="replace") as log:
        logged = log.read()
    missing = [line for line in LINES if line not in logged]
    if missing:
        raise a11y.Failure(f"the log lacks {missing}: {logged[-600:]}")


if __name__ == "__main__":
    a11y.run(test)
