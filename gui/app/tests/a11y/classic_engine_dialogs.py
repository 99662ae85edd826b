"""In classic mode, in a fresh pelgor with a settings file on disk: Simulate > Plausor...
opens the model-test dialog over the fixture model's tests, and its Test All runs them;
File > Publish... opens the publish dialog, whose Cancel writes nothing; File > Import
Data... on a sheet opens the import layout dialog, whose Cancel imports nothing."""
import os
import shutil

import pelgor_a11y as a11y
from classic_screen import (CLASSIC, cancel_import_layout, exit_cleanly, expect_no_files, in_front, save_in_chooser,
                            window_listed, write_sheet)

REPORT = "Plausor test results"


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
    # the report is a classic text window in the main window, listed in the Window menu;
    # the failed test's graph opens last, once the tests are done
    a11y.wait_for(lambda: window_listed(app, "fails"), "the failed test's graph", 30)
    t.screenshot("plausor_report")
    if app.find_window(contains="Messages"):
        raise a11y.Failure("the results went to the toolkit's message window")
    # the report came forward in the main window: the dialog is brought back to close it
    app.activate(tests)
    tests.button("Close").click()
    app.window_gone(tests)
    a11y.wait_for(lambda: window_listed(app, REPORT), "the test report window", 30)
    # the report holds its lines and the messages of its tests
    app.menu("Window", REPORT)
    app.menu("File", "Save Output As...")
    saved = os.path.join(t.work, "report.txt")
    save_in_chooser(app, "Save Text As", saved)
    with open(saved, encoding="utf-8", errors="replace") as shown:
        report = shown.read()
    for words in ("Testing", "checks passed", "Constraints passed"):
        if words not in report:
            raise a11y.Failure(f"the report lacks {words!r}: {report!r}")
    # the failed test's graph opened last, in front of the report: Ctrl+W closes it, the
    # report comes forward, and a second Ctrl+W closes the report (File > Close Model
    # would close the model)
    app.menu("Window", "fails")
    app.key("ctrl+w")
    a11y.wait_for(lambda: not window_listed(app, "fails"), "the graph to close", 10)
    t.screenshot("report_in_front")
    app.key("ctrl+w")
    a11y.wait_for(lambda: not window_listed(app, REPORT), "the report to close", 10)

    app.menu("File", "Publish...")
    publish = app.window("Publish Model")
    publish.radio_button("Archive")
    t.screenshot("publish_dialog")
    publish.button("Cancel").click()
    app.window_gone(publish)

    expect_no_files(t, ".ypmx", ".ypax")
    app.menu("File", "Import Data...")
    cancel_import_layout(t, app, write_sheet(t), "import_layout_dialog")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
