"""The control panel's Custom Graphs page in a fresh pelgor with a settings file on disk: after
a run, Return on a custom table of the model opens a table window of it, and on a bar graph
a graph window, where before they could not be shown."""
import os

import pelgor_a11y as a11y

MODEL_TAIL = """\\\\\\---/// Sketch information - do not modify anything except names
V300  Do not put anything below this section - it will be ignored
*View 1
$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0
10,1,Stock,300,200,40,20,3,3,0,0,0,0,0,0,0,0,0,0,0,0
///---\\\\\\

:TABLE Numbers
:VAR Stock
:VAR growth rate

:BAR-GRAPH Bars
:BAR-TIME 1
:VAR Stock
:L<%^E!@
9:Current
"""


def test(t):
    model = os.path.join(t.work, "model.mdl")
    with open(os.path.join(t.testdata, "models", "sens_growth.mdl"), encoding="utf-8") as source:
        text = source.read()
    with open(model, "w", encoding="utf-8") as out:
        out.write(text + MODEL_TAIL)
    # the control panel opens on its Custom Graphs page alone
    app = t.start_pelgor(model, settings={"NewGuiControlPanelStartup1": "0,1,0,0,",
                                          "NewGuiControlPanelStartup2": "0,0,0,0,"}, title="model.mdl")
    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, "Current.ydfx")), "the run", timeout=30)
    app.menu("Tools", "Control Panel")
    # the definitions' tree is drawn, not on the bus: its rows are clicked where they lie
    hint = "Double click a definition to show it; drag it with Ctrl held to move it."
    tree = app.main.wait(("panel",), hint, "the definitions' tree")
    x, y, _, _ = tree.extents()
    for row, (name, title) in enumerate((("Numbers", "Custom table | Numbers"), ("Bars", "Bar graph | Bars"))):
        a11y.click_at(x + 80, y + 12 + 26 * row)
        app.key("Return")
        window = app.window(title)
        t.screenshot(name.lower())
        app.key("alt+F4", window=window)
        app.window_gone(window)


if __name__ == "__main__":
    a11y.run(test)
