"""Live mode's controls, reached as a user reaches them in a pelgor started on a model with
a settings file on disk: in Simulate > Simulate..., Constants... sets the production rate
to 50 and the Drevlin button starts live mode with it, so the live run saved with
Simulate > Save Live Run... holds pelgor-cli's run of the model with production rate 50;
a right click on the constant's word offers Slider Settings... and Override..., each of
which opens its dialog; Stop Live Simulation and File > Exit end cleanly."""
import os

import pelgor_a11y as a11y
from a11y_nodes import move_pointer, run_xdotool

# The production rate's word on the sketch, from the top left corner of the main window's
# frame (title bar included).
WORD = (307, 451)


def inventory(table):
    """The Inventory column of a table pelgor-cli wrote, as text."""
    with open(table, encoding="utf-8") as source:
        rows = [line.rstrip("\n").split("\t") for line in source if line.strip()]
    column = rows[0].index("Inventory")
    return [row[column] for row in rows[1:]]


def set_constant(app, dialog, name, value):
    """The set-up's Constants... list: the constant found by its filter, its value typed
    into the value cell, then OK."""
    dialog.button("Constants...").click()
    constants = app.window("Change Constants")
    constants.field("Filter").set_text(name)
    row_y = constants.row(name).extents()[1]
    # the value is the row's last cell, right of the units: a double click edits it
    value_cell = [cell for cell in constants.find_all(("table cell",)) if cell.extents()[1] == row_y][-1]
    move_pointer(*value_cell.centre())
    run_xdotool("click", "--repeat", "2", "--delay", "80", "1")
    app.key("ctrl+a")
    app.type(value)
    app.key("Return")
    # the cell's accessible keeps its old text: the live run below shows what was taken
    constants.button("OK").click()
    app.window_gone(constants)


def open_from_word_menu(t, app, item, title):
    """A right click on the production rate's word, ITEM chosen: the dialog TITLE opens and
    Escape closes it."""
    x, y, _, _ = app.main.extents()
    app.activate(app.main)
    app.popup_menu(item, x + WORD[0], y + WORD[1])
    dialog = app.window(title)
    t.screenshot("dialog_" + title.split()[0].lower())
    app.key("Escape", window=dialog)
    app.window_gone(dialog)


def test(t):
    source = os.path.join(t.testdata, "models", "gui_inventory.mdl")
    with open(source, encoding="utf-8") as text:
        model_text = text.read()
    changed = model_text.replace("\nproduction rate = 20\n", "\nproduction rate = 50\n")
    if changed == model_text:
        raise a11y.Failure("the fixture has no production rate = 20")
    for folder, content in (("gui", model_text), ("cli", changed)):
        os.makedirs(os.path.join(t.work, folder))
        with open(os.path.join(t.work, folder, "model.mdl"), "w", encoding="utf-8") as out:
            out.write(content)
    model = os.path.join(t.work, "gui", "model.mdl")

    app = t.start_pelgor(model, title="model.mdl")
    app.menu("Simulate", "Simulate...")
    dialog = app.window("Simulate")
    set_constant(app, dialog, "production rate", "50")
    drevlin = dialog.button("Drevlin")
    if not drevlin.enabled:
        raise a11y.Failure("the set-up's Drevlin button is disabled")
    drevlin.click()
    app.window_gone(dialog, timeout=30)
    a11y.wait_for(lambda: not app.find_window("Live Simulation"), "live mode's start to end", 30)
    stop = app.open_menu("Simulate", "Stop Live Simulation")
    live = stop.enabled
    app.close_menus()
    if not live:
        raise a11y.Failure("the Drevlin button started no live mode")
    t.screenshot("live_from_set_up")

    # the live run saved equals pelgor-cli's run with the set-up's value
    saved = os.path.join(t.work, "gui", "from_set_up.ydfx")
    app.menu("Simulate", "Save Live Run...")
    chooser = app.window("Save Live Run As")
    chooser.field("Name").set_text(saved)
    # the chooser may still be reading the folder and let the first Return go by
    for attempt in range(3):
        app.key("Return", window=chooser)
        try:
            a11y.wait_for(lambda: not chooser.showing, "the file chooser to take the name", 5)
            break
        except a11y.Failure:
            if attempt == 2:
                raise
    a11y.wait_for(lambda: os.path.exists(saved), "the live run to be saved", 30)
    t.run_cli("run", os.path.join(t.work, "cli", "model.mdl"), "--table", os.path.join(t.work, "cli.tab"))
    t.run_cli("table", saved, os.path.join(t.work, "gui.tab"))
    expected, shown = inventory(os.path.join(t.work, "cli.tab")), inventory(os.path.join(t.work, "gui.tab"))
    if shown != expected:
        raise a11y.Failure(f"the live run's Inventory is {shown}, pelgor-cli's {expected}")

    # the word's menu in live mode: both of its items are offered
    x, y, _, _ = app.main.extents()
    a11y.click_at(x + WORD[0], y + WORD[1], button=3)
    for item in ("Slider Settings...", "Override..."):
        if not app.popup_item(item).enabled:
            raise a11y.Failure(f"the live menu's {item} is disabled")
    t.screenshot("live_word_menu")
    app.key("Escape")
    a11y.wait_for(lambda: not app.menu_open(), "the menu to close", 5)
    open_from_word_menu(t, app, "Slider Settings...", "Slider Settings : production rate")
    open_from_word_menu(t, app, "Override...", "Live Override")

    app.menu("Simulate", "Stop Live Simulation")
    a11y.wait_for(lambda: not app.find_window("Live Simulation"), "live mode to end", 30)
    # the set-up's pages left the model changed: Exit asks, and No ends
    status = app.exit_answering_no()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


if __name__ == "__main__":
    a11y.run(test)
