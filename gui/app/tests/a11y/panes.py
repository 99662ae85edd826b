"""Panes of the main window, in a fresh pelgor with its settings file on disk: Tools >
Variable List docks a pane whose list and hints have their room (they were squeezed into a
column some 12 pixels wide); the control panel starts with the pages the settings file
names, the datasets page alone when it names none (and the file then records that page)."""
import os
import shutil

import pelgor_a11y as a11y


def start(t, settings):
    model = os.path.join(t.work, "water.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    return t.start_pelgor(model, title="water.mdl", settings=settings)


def page_labels(app):
    """Which control-panel pages exist: the group labels of the datasets, time-axis and
    variables pages, shown or not."""
    app.menu("Tools", "Control Panel")
    app.main.wait(("label",), where=lambda n: n.name in ("Loaded runs", "Time Axis"), what="a control-panel page")
    names = ("Loaded runs", "Time Axis", "Variables")
    return {name for name in names if app.main.find(("label",), name, showing=False) is not None}


def test(t):
    app = start(t, {})
    app.menu("Tools", "Variable List")
    pane = app.main.wait(("panel",), "Variable List", what="the variable list pane")
    listed = pane.wait(("table",), what="the pane's list")
    width = listed.extents()[2]
    if width < 150:
        raise a11y.Failure(f"the pane's list is {width} pixels wide")
    for hint in ("Double click or Enter: the workbench variable", "Ctrl+double click: also find it on the sketch"):
        shown = pane.label(hint).extents()[2]
        if shown < 200:
            raise a11y.Failure(f"the hint {hint!r} has {shown} pixels")
    t.screenshot("variable_list")

    pages = page_labels(app)
    if pages != {"Loaded runs"}:
        raise a11y.Failure(f"a fresh control panel has the pages of {sorted(pages)}")
    if app.exit_answering_no() != 0:
        raise a11y.Failure("pelgor did not end cleanly")
    written = t.read_settings()
    if (written.get("NewGuiControlPanelStartup1"), written.get("NewGuiControlPanelStartup2")) != ("1,0,0,0,", "0,0,0,0,"):
        raise a11y.Failure(f"the settings file records the pages {written.get('NewGuiControlPanelStartup1')!r} "
                           f"and {written.get('NewGuiControlPanelStartup2')!r}")

    # the time axis and the variables, as the settings file asks
    app = start(t, {"NewGuiControlPanelStartup1": "0,0,1,1,"})
    pages = page_labels(app)
    if pages != {"Time Axis", "Variables"}:
        raise a11y.Failure(f"the control panel has the pages of {sorted(pages)}")


if __name__ == "__main__":
    a11y.run(test)
