"""Tools > Preferences..., General, "When a run would overwrite its data file" in a fresh
pelgor with a settings file on disk: at first a second Simulate to the run Current asks
whether to replace its file (Cancel keeps the file as it was); "Overwrite without asking"
chosen and the Preferences cancelled, it still asks (before, the dialog had no Cancel), and
so it does after Escape pressed on that choice (before, Escape there did nothing);
chosen with OK, the next Simulate writes the file anew and asks nothing."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at


def simulate(app):
    """Ctrl+R in the sketch, which takes the key once it has the focus: a click on an empty
    place of it first, since a closed dialog leaves the focus where the key does nothing."""
    x, y, width, height = app.main.wait(("scroll pane",), what="the sketch").extents()
    click_at(x + width - 50, y + height - 50)
    app.key("ctrl+r", window=app.main)


def preferences_with_overwrite_chosen(app):
    """Tools > Preferences... with "Overwrite without asking" chosen, not yet applied."""
    app.activate(app.main)
    app.menu("Tools", "Preferences...")
    preferences = app.window("Preferences")
    preferences.choice("When a run would overwrite its data file").choose("Overwrite without asking")
    return preferences


def test(t):
    model = os.path.join(t.work, "water.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    run = os.path.join(t.work, "Current.ydfx")
    app = t.start_pelgor(model, title="water.mdl", settings={})
    simulate(app)
    a11y.wait_for(lambda: os.path.exists(run), "the first run to write Current.ydfx", 60)

    # an hour back, so that a file written anew shows in its time
    written = os.stat(run).st_mtime_ns - 3600 * 10**9
    os.utime(run, ns=(written, written))
    simulate(app)
    asked = app.window("Question", timeout=30)
    if "exists already. Replace it?" not in asked.said:
        raise a11y.Failure(f"the second Simulate asks something else: {asked.said!r}")
    t.screenshot("replace_question")
    asked.button("Cancel").click()
    app.window_gone(asked)

    # chosen, then cancelled: the preference stays as it was
    preferences = preferences_with_overwrite_chosen(app)
    t.screenshot("preferences_cancel")
    preferences.button("Cancel").click()
    app.window_gone(preferences)
    app.activate(app.main)
    simulate(app)
    asked = app.window("Question", timeout=30)
    asked.button("Cancel").click()
    app.window_gone(asked)

    # chosen, then Escape with the focus still on the choice, in its page: the same
    # (before, the page kept Escape from the dialog, which stayed open)
    preferences = preferences_with_overwrite_chosen(app)
    app.key("Escape", window=preferences)
    app.window_gone(preferences)

    app.activate(app.main)
    app.menu("Tools", "Preferences...")
    preferences = app.window("Preferences")
    overwrite = preferences.choice("When a run would overwrite its data file")
    if overwrite.name != "Ask first":
        raise a11y.Failure(f"the overwrite choice starts as {overwrite.name!r}")
    overwrite.choose("Overwrite without asking")
    t.screenshot("overwrite_chosen")
    preferences.button("OK").click()
    app.window_gone(preferences)
    if os.stat(run).st_mtime_ns != written:
        raise a11y.Failure("the cancelled Simulate wrote the run file all the same")

    app.activate(app.main)
    simulate(app)

    def rewritten():
        if app.find_window("Question"):
            raise a11y.Failure("Simulate asked whether to replace the run file")
        return os.stat(run).st_mtime_ns != written and not [w for w in app.windows() if w.name == "Simulating"]
    a11y.wait_for(rewritten, "the third Simulate to write Current.ydfx anew", 60)
    t.run_cli("table", run, os.path.join(t.work, "run.tab"))  # a whole run file
    app.exit_cleanly()


if __name__ == "__main__":
    a11y.run(test)
