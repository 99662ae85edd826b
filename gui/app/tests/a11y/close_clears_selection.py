"""A selection made with Edit > Select All goes with its model: after File > Close Model
and File > Open Model... of another model in a fresh pelgor with its settings file on disk,
Cut, Copy and Delete are disabled when the Edit menu opens."""
import os
import shutil

import pelgor_a11y as a11y


def test(t):
    first = os.path.join(t.work, "first.mdl")
    second = os.path.join(t.work, "second.mdl")
    for path in (first, second):
        shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), path)
    app = t.start_pelgor(first, title="first.mdl")
    app.activate(app.main)
    app.menu("Edit", "Select All")
    app.expect_menu_states([(("Edit", "Cut"), True)])
    app.menu("File", "Close Model")
    app.open_model(second)
    a11y.wait_for(lambda: "second.mdl" in app.main.name, "second.mdl to open", 20)
    app.expect_menu_states([(("Edit", label), False) for label in ("Cut", "Copy", "Delete")])
    t.screenshot("edit_menu_after_open")
    app.exit_cleanly()


if __name__ == "__main__":
    a11y.run(test)
