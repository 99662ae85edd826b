"""Run As in the classic live mode, with the real mouse: after a live drag of a slider, the
toolbar's Run As button asks for a run name in the save chooser; the live run writes the
run of that name, which equals pelgor-cli's run of the model with the dragged value, and
the run-name field shows the old name again."""
import os
import time

import pelgor_a11y as a11y
from classic_screen import exit_cleanly, save_in_chooser, start_after_a_run
from classic_sliders import INFLOW_RATE, drag, enter_live, stock_picture
from simulate_from_menu import compare_tables


def test(t):
    source = os.path.join(t.testdata, "models", "gui_two_stocks.mdl")
    # pelgor-cli's run of the model with the value a drag to the end of the slider gives
    os.makedirs(os.path.join(t.work, "cli"))
    with open(source, encoding="utf-8") as text:
        changed = text.read().replace("inflow rate = 5\n", "inflow rate = 20\n")
    with open(os.path.join(t.work, "cli", "model.mdl"), "w", encoding="utf-8") as out:
        out.write(changed)
    app, bar, idle = start_after_a_run(t)
    enter_live(t, app, bar, INFLOW_RATE, "inflow rate")
    time.sleep(1)
    tank_before = stock_picture(t, app, "live")
    drag(app, INFLOW_RATE, 30, 90)
    a11y.wait_for(lambda: stock_picture(t, app, "live_dragged") != tank_before,
                  "Water in Tank's behaviour graph to follow the drag", 30)
    time.sleep(1)

    bar.click("run as")
    chosen = os.path.join(t.work, "chosen.ydfx")
    # the chooser offers the field's name: it is replaced
    app.window("Name of the run data file")
    app.key("ctrl+a")
    t.screenshot("run_as_chooser")
    save_in_chooser(app, "Name of the run data file", chosen)
    a11y.wait_for(lambda: bar.field.text == "Current", "the run-name field to show Current again", 30)
    t.screenshot("run_as_done")

    t.run_cli("table", chosen, os.path.join(t.work, "gui.tab"))
    t.run_cli("run", os.path.join(t.work, "cli", "model.mdl"), "--table", os.path.join(t.work, "cli.tab"))
    compare_tables(os.path.join(t.work, "gui.tab"), os.path.join(t.work, "cli.tab"))

    bar.click("leave live")
    a11y.wait_for(lambda: bar.picture("live_left") == idle, "the idle toolbar after leaving live", 15)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
