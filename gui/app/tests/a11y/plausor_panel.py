"""The model tests from the main window, in a fresh pelgor with a settings file on disk, on a
model with three constraints of which one fails: a real click on the simulation tool bar's
Plausor tool opens the test panel, its "Test all constraints" button runs them, and the
test report window names the failing constraint as failed and neither passing one. Then
the simulation set-up's Plausor button (Simulate > Simulate...) opens the panel again, and
"Test the chosen constraints" with a passing constraint chosen tests that one alone."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at
from screen_pixels import pixels

PANEL = "Plausor Tests"
REPORT = "Plausor test results"
# the fixture's constraints: "fails" (a = TIME against 5) fails, "holds" and "later" pass
CONSTRAINTS = ("fails", "holds", "later")
FAILED_LINE = "fails: the consequence failed at time 5"
SUMMARY = "Constraints passed 2, failed 1, tested 3"


def is_purple(p):
    """The Plausor tool's picture; the other run tools are green, orange and teal, the
    tools beside them blue."""
    r, g, b = p
    return b > 140 and r > g + 15 and b > r + 40


def plausor_tool(t, app):
    """The centre of the Plausor tool. The tool bar is drawn, not on the bus, and the tool
    has no key: it is found by its picture, right of the run name field the bar holds."""
    x, y, w, h = app.main.field("Run name").extents()
    left, width = x + w, 300
    shot = t.screenshot("tool_bar")
    columns = [left + i for i in range(width)
               if any(is_purple(row[i]) for row in pixels(shot, left, y, width, h))]
    if not columns:
        raise a11y.Failure(f"no Plausor tool right of the run name field at {(x, y, w, h)}")
    return (columns[0] + columns[-1]) // 2, y + h // 2


def report_text(app):
    """The text of the test report window, once it shows."""
    return app.window(REPORT, timeout=30).wait(("text",), what="the report's text")


def wait_for_all_tests(app, text_node):
    """Waits for the report of all constraints to end (its summary written, the progress
    window gone); returns it."""
    a11y.wait_for(lambda: "Constraints passed" in text_node.text and not app.find_window("Testing all constraints"),
                  "the report of all constraints", 60)
    return text_node.text


def failed_constraints(report):
    """The constraints a report line names as failed: "NAME: the ... failed ..." for a
    check, "NAME did not cross as it should" for a crossing."""
    return {name for name in CONSTRAINTS for line in report.splitlines()
            if line.startswith(name + ":") or line.startswith(name + " did not cross")}


def test(t):
    model = os.path.join(t.work, "tests.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "plausor_ranges.mdl"), model)
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="tests.mdl")

    click_at(*plausor_tool(t, app))
    panel = app.window(PANEL, timeout=20)
    app.activate(panel)
    for row in ("All test inputs", "No test inputs") + CONSTRAINTS:
        panel.row(row)
    t.screenshot("panel")
    panel.button("Test all constraints").click()
    text_node = report_text(app)
    report = wait_for_all_tests(app, text_node)
    print("the report:\n" + report)
    t.screenshot("report_all")
    if FAILED_LINE not in report or SUMMARY not in report:
        raise a11y.Failure(f"the report does not say {FAILED_LINE!r} and {SUMMARY!r}:\n{report}")
    if failed_constraints(report) != {"fails"}:
        raise a11y.Failure(f"the report names {sorted(failed_constraints(report))} as failed, not fails alone:\n{report}")
    for name in CONSTRAINTS:
        if f"Testing {name}\n" not in report:
            raise a11y.Failure(f"the report does not test {name}:\n{report}")

    # the panel stays open after the run; Close ends it
    panel.button("Close").click()
    app.window_gone(panel)

    # the set-up's Plausor button opens it again; one passing constraint tested alone
    app.activate(app.main)
    app.menu("Simulate", "Simulate...")
    set_up = app.window("Simulate")
    set_up.button("Plausor").click()
    panel = app.window(PANEL, timeout=20)
    app.activate(panel)
    # the report window opened over the panel: the panel is in front again once activated
    holds = panel.row("holds")
    holds.click()
    a11y.wait_for(lambda: holds.selected, "the click to choose holds", 5)
    # a test of one constraint keeps its run, and writes no summary: the run's file and
    # the progress window's end tell it has ended
    run_file = os.path.join(t.work, "Current.ydfx")
    if os.path.exists(run_file):
        raise a11y.Failure("testing all constraints kept a run")
    already = len(text_node.text)
    panel.button("Test the chosen constraints").click()
    a11y.wait_for(lambda: os.path.exists(run_file) and "Testing holds" in text_node.text[already:]
                  and not app.find_window("Testing holds"), "the test of holds to keep its run", 60)
    one = text_node.text[already:]
    print("the report of holds:\n" + one)
    t.screenshot("report_holds")
    if one.split() != ["Testing", "holds"]:
        raise a11y.Failure(f"the chosen constraint's report is not holds' alone, passed:\n{one}")
    panel.button("Close").click()
    app.window_gone(panel)

    # the tests leave the model as it was: File > Exit asks nothing, and the program gives
    # back every window the panel and the report made
    app.exit_cleanly()


if __name__ == "__main__":
    a11y.run(test)
