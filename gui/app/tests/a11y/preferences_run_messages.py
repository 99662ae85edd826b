"""Tools > Preferences..., General, the messages while simulating, in a fresh pelgor with a
settings file on disk, on a model whose run reads its lookup beyond the last point (a
warning) and then divides by zero (an error, which stops the run): at first the message
window shows both; with "Fewer messages while simulating" ticked it shows the error and
not the warning; with "None at all" ticked as well it shows neither, and the box that says
the run stopped comes all the same; with "Hide warnings" ticked alone it shows the error
and not the warning."""
import os

import pelgor_a11y as a11y

MODEL = """{UTF-8}
curve((0,1),(2,3)) ~~|
p = curve(Time) ~~|
x = 1 / (4 - Time) ~~|
INITIAL TIME = 0 ~~|
FINAL TIME = 5 ~~|
TIME STEP = 1 ~~|
SAVEPER = 1 ~~|
"""
WARNING = "Above range of lookup curve used by p at time 3"
ERROR = "Floating point error computing x at time 4"


def run_to_the_error(t, ticked, shot):
    """A fresh pelgor with the check boxes TICKED on the General page, simulated once: the
    text of its message window after the run ("" when none opened)."""
    run = os.path.join(t.work, "Current.ydfx")
    if os.path.exists(run):
        os.remove(run)  # the run is made anew, without a question about the old one
    app = t.start_pelgor(os.path.join(t.work, "lookups.mdl"), title="lookups.mdl", settings={})
    if ticked:
        app.menu("Tools", "Preferences...")
        preferences = app.window("Preferences")
        for name in ticked:
            box = preferences.check_box(name)
            box.click()
            a11y.wait_for(lambda: box.checked, f"{name!r} ticked", 5)
        t.screenshot(f"{shot}_preferences")
        preferences.button("OK").click()
        app.window_gone(preferences)
        app.activate(app.main)
    app.key("ctrl+r", window=app.main)
    stopped = app.window("Error", timeout=60)
    said = stopped.said
    if "The simulation stopped with an error at time 4" not in said:
        raise a11y.Failure(f"the box at the run's end says {said!r}")
    t.screenshot(shot)
    stopped.button("OK").click()
    app.window_gone(stopped)
    # what the run reported is in the window by the time the box that ends it is answered
    messages = app.find_window(contains="Messages: ")
    text = messages.find(("text",)).text if messages else ""
    app.exit_cleanly()
    return text


def test(t):
    with open(os.path.join(t.work, "lookups.mdl"), "w", encoding="utf-8") as out:
        out.write(MODEL)
    rows = [
        ((), True, True, "all"),
        (("Fewer messages while simulating",), False, True, "fewer"),
        (("Fewer messages while simulating", "None at all"), False, False, "none"),
        (("Hide warnings",), False, True, "hidden"),
    ]
    for ticked, warning_shown, error_shown, shot in rows:
        text = run_to_the_error(t, ticked, shot)
        if (WARNING in text, ERROR in text) != (warning_shown, error_shown):
            raise a11y.Failure(f"with {ticked or 'nothing'} ticked the message window says {text!r}")


if __name__ == "__main__":
    a11y.run(test)
