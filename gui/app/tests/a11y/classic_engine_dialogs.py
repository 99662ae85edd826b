"""In classic mode, in a fresh pelgor with a settings file on disk: Simulate > Plausor...
opens the model-test dialog over the fixture model's tests, and its Test All runs them;
File > Publish... opens the publish dialog, whose Cancel writes nothing; File > Import
Data... on a sheet opens the import layout dialog, whose Cancel imports nothing."""
import os
import shutil

import pelgor_a11y as a11y
from classic_screen import CLASSIC, exit_cleanly, in_front


def test(t):
    model = os.path.join(t.work, "tests.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "plausor_ranges.mdl"), model)
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor(model, title="tests.mdl")
    in_front(app, "tests.mdl")

    app.menu("Simulate", "Plausor...")
    tests = app.window("Plausor")
    tests.button("Test All")
    tests.radio_button("Default")
    t.screenshot("plausor_dialog")
    tests.button("Test All").click()
    a11y.wait_for(lambda: app.find_window("Plausor test results"), "the test report window", 30)
    t.screenshot("plausor_report")
    tests.button("Close").click()
    app.window_gone(tests)

    app.menu("File", "Publish...")
    publish = app.window("Publish Model")
    publish.radio_button("Archive")
    t.screenshot("publish_dialog")
    publish.button("Cancel").click()
    app.window_gone(publish)

    sheet = os.path.join(t.work, "sheet.tab")
    with open(sheet, "w", encoding="utf-8") as out:
        out.write("Time\t0\t1\t2\nStock\t5\t6\t7\n")
    app.menu("File", "Import Data...")
    chooser = app.window("Choose the data file to import")
    app.key("ctrl+l")
    app.type(sheet)
    app.key("Return")
    app.window_gone(chooser)
    layout = app.window("Import Layout")
    layout.button("Load Format...")
    t.screenshot("import_layout_dialog")
    layout.button("Cancel").click()
    app.window_gone(layout)
    left = sorted(os.listdir(t.work))
    if any(name.endswith((".ypmx", ".ypax", ".ydfx")) for name in left):
        raise a11y.Failure(f"a cancelled dialog left a file behind: {left}")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
