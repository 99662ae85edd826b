"""Return in the toolkit's save choosers presses Save, in a fresh pelgor with a settings file
on disk: a name typed into "Name of the run data file" (after No at the question whether to
replace the run Current) and into "Save Live Run As", then Return, writes that file and
closes the chooser, as it did in Save Model As and Export Sketch (it did nothing there)."""
import os
import shutil

import pelgor_a11y as a11y


def type_and_return(app, title, name, written):
    """In the save chooser TITLE types NAME, presses Return once, and waits for WRITTEN."""
    chooser = app.window(title, timeout=30)
    field = chooser.field("Name")
    a11y.wait_for(lambda: field.focused, f"the name field of {title} to take the keys", 10)
    app.key("ctrl+a")
    app.type(name)
    a11y.wait_for(lambda: field.text == name, f"{name} in {title}", 10)
    app.key("Return")
    a11y.wait_for(lambda: os.path.exists(written), f"Return in {title} to write {os.path.basename(written)}", 20)
    app.window_gone(chooser, timeout=20)


def test(t):
    model = os.path.join(t.work, "population.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_slider_object.mdl"), model)
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="population.mdl")

    app.key("ctrl+r", window=app.main)
    current = os.path.join(t.work, "Current.ydfx")
    a11y.wait_for(lambda: os.path.exists(current), "the first run's Current.ydfx", 30)
    app.key("ctrl+r", window=app.main)
    asked = a11y.wait_for(lambda: app.find_window("Question"), "the question whether to replace Current", 15)
    asked.button("No").click()
    app.window_gone(asked)
    type_and_return(app, "Name of the run data file", "other.ydfx", os.path.join(t.work, "other.ydfx"))

    app.menu("Simulate", "Start Live Simulation")
    # the live run writes the run other, which is there: replaced
    asked = a11y.wait_for(lambda: app.find_window("Question"), "the question whether to replace other", 15)
    asked.button("Yes").click()
    app.window_gone(asked)
    a11y.wait_for(lambda: app.open_menu("Simulate", "Save Live Run...").enabled, "live mode to start", 30)
    app.close_menus()
    app.menu("Simulate", "Save Live Run...")
    type_and_return(app, "Save Live Run As", "kept", os.path.join(t.work, "kept.ydfx"))
    app.menu("Simulate", "Stop Live Simulation")
    app.exit_answering_no()


if __name__ == "__main__":
    a11y.run(test)
