"""The classic control panel from Output Windows > Control Panel after a run of the
two-stock model: its five tabs, a tab click that shows that tab's page, the time-axis
page's fields over the run's time range, a typed axis start and a step of the marker that
the saved model keeps, Save Settings that writes the settings file, and the close button
that hides the panel."""
import os
import re
import shutil
import time

import pelgor_a11y as a11y
from a11y_nodes import FIELD_ROLES
from classic_screen import CLASSIC, close_control_panel, exit_cleanly, in_front
from classic_toolbar import Toolbar

TABS = ("Variables", "Time Axis", "Graph Scaling", "Datasets", "Custom Graphs")


def settings_line(path, number):
    """The text of the settings line NUMBER ("24:...") of the model file at PATH."""
    with open(path, encoding="utf-8", errors="replace") as model:
        text = model.read()
    found = re.findall(rf"^{number}:(.*)$", text.split(":L<%^E!@", 1)[-1], re.M)
    return found[0].strip() if found else None


def test(t):
    model = os.path.join(t.work, "two_stocks.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor(model, title="two_stocks.mdl")
    in_front(app, "two_stocks.mdl")

    # a run from the toolbar's Simulate, whose time range the time axis then spans
    bar = Toolbar(t, app)
    idle = bar.picture("idle")
    run_file = os.path.join(t.work, "Current.ydfx")
    bar.click("simulate")
    a11y.wait_for(lambda: os.path.exists(run_file) and bar.picture("after_run") == idle,
                  "the run to write Current.ydfx and the idle toolbar to come back", 60)

    app.menu("Output Windows", "Control Panel")
    panel = app.window("Control Panel")
    for name in TABS:
        panel.tab(name)
    # it opens on the variables page, the list of the model's variables
    panel.row("inflow rate")
    t.screenshot("classic_control_panel_variables")

    panel.tab("Time Axis").click()
    start = panel.wait(FIELD_ROLES, "Axis start", "the axis start field", 10)
    end = panel.wait(FIELD_ROLES, "Axis end", "the axis end field", 10)
    marker = panel.wait(FIELD_ROLES, "Time marker", "the time marker field", 10)
    a11y.wait_for(lambda: (start.text, end.text, marker.text) == ("0", "30", "30"),
                  "the run's time range 0 to 30 in the time-axis fields", 10)
    t.screenshot("classic_control_panel_time_axis")

    start.set_text("12")
    # two steps of the marker back, one step of SAVEPER each
    minus = [b for b in panel.find_all(("push button",), "-") if b.on_screen()]
    if len(minus) != 3:
        raise a11y.Failure(f"the time-axis page shows {len(minus)} step-back buttons, not 3")
    minus.sort(key=lambda b: b.extents()[1])
    minus[2].click()
    minus[2].click()
    a11y.wait_for(lambda: marker.text == "28", "two steps back to move the time marker to 28", 10)

    panel.tab("Graph Scaling").click()
    panel.check_box("Include 0")
    t.screenshot("classic_control_panel_graph_scaling")
    panel.tab("Datasets").click()
    t.screenshot("classic_control_panel_datasets")
    panel.tab("Custom Graphs").click()
    t.screenshot("classic_control_panel_custom_graphs")

    # Save Settings writes the preferences, the open model among them
    if t.read_settings().get("Model", "").endswith("two_stocks.mdl"):
        raise a11y.Failure("the settings file names the model before Save Settings")
    panel.button("Save Settings").click()
    a11y.wait_for(lambda: t.read_settings().get("Model", "").endswith("two_stocks.mdl"),
                  "Save Settings to write the model into the settings file", 10)

    close_control_panel(panel)

    # the saved model keeps the axis the page set
    before = os.path.getmtime(model)
    time.sleep(1.1)  # a save in the same second leaves the time as it was
    app.menu("File", "Save")
    a11y.wait_for(lambda: os.path.getmtime(model) != before, "File > Save to write the model", 15)
    a11y.wait_for(lambda: settings_line(model, 24) == "12" and settings_line(model, 26) == "28",
                  "the saved axis start 12 and time marker 28", 10)
    if settings_line(model, 25) != "30":
        raise a11y.Failure(f"the saved axis end is {settings_line(model, 25)!r}, not 30")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
