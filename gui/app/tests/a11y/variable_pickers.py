"""The filtered variable picker where a user asks for a variable, in a fresh pelgor with a
settings file on disk: Sensitivity to all's Add... lists only what a run can measure (levels
and auxiliaries, no constant) and adds the row OK takes; the sketch's existing-variable
tool asks under its own title where the user clicked and places the typed variable, which
the saved file then shows."""
import os

import pelgor_a11y as a11y

SKETCH = """\\\\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*View 1
$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0
10,1,Stock,300,200,40,20,3,3,0,0,0,0,0,0,0,0,0,0,0,0
///---\\\\\\
:L<%^E!@
9:Current
"""


def rows_of(picker):
    return [cell.name for cell in picker.find_all(("table cell",), None)]


def newest_window(app, before, what):
    a11y.wait_for(lambda: len(app.windows()) > before, what)
    return app.windows()[-1]


def test(t):
    model = os.path.join(t.work, "model.mdl")
    with open(os.path.join(t.testdata, "models", "sens_growth.mdl"), encoding="utf-8") as source:
        text = source.read()
    with open(model, "w", encoding="utf-8") as out:
        out.write(text + SKETCH)
    app = t.start_pelgor(model, title="model.mdl")
    sketch = app.main.wait(("scroll pane",), None, "the sketch")
    x, y, _, _ = sketch.extents()
    # a click on the stock's word makes it the workbench variable sensitivity to all measures
    a11y.click_at(x + 300, y + 200)

    app.menu("Simulate", "Sensitivity to all...")
    setup = app.window("Sensitivity to all")
    count = len(app.windows())
    setup.button("Add...").click()
    picker = newest_window(app, count, "the picker of Add...")
    picker.field("Name contains")
    a11y.wait_for(lambda: rows_of(picker), "the picker's rows")
    if sorted(rows_of(picker)) != ["Stock", "Twice"]:
        raise a11y.Failure(f"the payoff picker lists {rows_of(picker)}, not the level and the auxiliary")
    t.screenshot("sensitivity_to_all_picker")
    picker.button("OK").click()
    app.window_gone(picker)
    setup.button("Cancel").click()
    app.window_gone(setup)

    # the existing-variable tool (key 8 on the sketch), then a click on an empty place
    a11y.click_at(x + 600, y + 500)
    app.key("8")
    count = len(app.windows())
    a11y.click_at(x + 600, y + 400)
    placing = app.window("Place an existing variable")
    # the title bar lies above the click, the dialog's corner at it
    def at_the_click():
        px, py, _, _ = placing.extents()
        return abs(px - (x + 600)) < 20 and 0 <= (y + 400) - py < 60
    a11y.wait_for(at_the_click, f"the picker to open at the click, {x + 600},{y + 400}")
    placing.field("Name contains").set_text("twi")
    a11y.wait_for(lambda: rows_of(placing) == ["Twice"], "the typed text to leave Twice alone")
    t.screenshot("place_variable_picker")
    app.key("Return")
    app.window_gone(placing)
    app.key("ctrl+s")

    def saved():
        with open(model, encoding="utf-8") as source:
            return any(line.startswith("10,") and ",Twice," in line for line in source)
    a11y.wait_for(saved, "the saved sketch to hold a word for Twice", timeout=20)
    app.exit_cleanly()


if __name__ == "__main__":
    a11y.run(test)
