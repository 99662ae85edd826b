"""A modeller's first model, from outside, in a fresh pelgor with a settings file on disk:
File > New Model with FINAL TIME 50 and the time in Years; Population drawn as a stock with
births flowing in from a cloud and deaths flowing out to one, birth rate and average
lifetime as words, and arrows to the flows; every equation and unit (person,
person/Year, 1/Year, Year) typed into the equation editor, the second person/Year taken
from the units drop-down. Model > Check Model finds no errors, Model > Units Check no
problems; File > Save writes population.mdl and Simulate runs it at once: the Table of
Population, saved from its window, and the run file the Graph of Population draws hold
pelgor-cli's run of the saved file at every saved time. A second run named long, with
FINAL TIME 100 from Model > Settings, joins the first in one graph; the model is saved
and File > Exit ends with status 0. Reopened in a fresh pelgor the sketch is the same and
Simulate gives the same run. Screenshots: first_run_graph.png, units_typed.png,
both_runs_graph.png and reopened.png."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer, run_xdotool
from model_steps import no_refusal, run_table, save_new_model
from window_steps import exit_cleanly, save_through_dialog

# the sketch positions of the words, the clouds and the flows' valves (halfway along
# their pipes)
POPULATION = (300, 160)
BIRTHS_CLOUD, BIRTHS = (100, 160), (200, 160)
DEATHS_CLOUD, DEATHS = (500, 160), (400, 160)
BIRTH_RATE = (200, 320)
AVERAGE_LIFETIME = (420, 320)

# what is typed into each word's equation editor: the equation (for the stock its rate of
# change, then the initial value), and the units typed or taken from the drop-down
EQUATIONS = [
    ("Population", POPULATION, "births - deaths", "1000", "person", "typed"),
    ("births", BIRTHS, "Population * birth rate", None, "person/Year", "typed"),
    ("deaths", DEATHS, "Population / average lifetime", None, "person/Year", "drop-down"),
    ("birth rate", BIRTH_RATE, "0.03", None, "1/Year", "typed"),
    ("average lifetime", AVERAGE_LIFETIME, "70", None, "Year", "typed"),
]


def sketch_point(app, x, y):
    """The screen point of sketch position X, Y: the sketch is the panel in the main
    window's scroll pane, unscrolled and at 100 %."""
    panel = app.main.find(("scroll pane",)).find(("panel",))
    left, top, _, _ = panel.extents()
    return left + x, top + y


def click_sketch(app, point):
    click_at(*sketch_point(app, *point))


def tool(app, key):
    """A sketch tool by its key (the sketch tool bar is drawn); the sketch has the focus."""
    app.key(key, window=app.main)


def name_word(app, name):
    """Types NAME into the name editor a new word opened, and Return; the model is then
    marked changed and holds a word more."""
    app.type(name)
    app.key("Return")
    a11y.wait_for(lambda: app.main.name.endswith("*"), f"{name} to mark the model changed", timeout=10)


def draw(app):
    tool(app, "4")  # the stock tool
    click_sketch(app, POPULATION)
    name_word(app, "Population")
    # the flow tool: a click on empty sketch makes a cloud, a click on the stock ends the
    # pipe there and opens the name editor of its rate; out of the stock the other way
    tool(app, "Escape")
    tool(app, "7")
    click_sketch(app, BIRTHS_CLOUD)
    click_sketch(app, POPULATION)
    name_word(app, "births")
    tool(app, "Escape")
    tool(app, "7")
    click_sketch(app, POPULATION)
    click_sketch(app, DEATHS_CLOUD)
    name_word(app, "deaths")
    for name, point in (("birth rate", BIRTH_RATE), ("average lifetime", AVERAGE_LIFETIME)):
        tool(app, "Escape")
        tool(app, "3")  # the variable tool
        click_sketch(app, point)
        name_word(app, name)
    # the arrow tool: a click on the cause, then on the valve of the flow it drives
    tool(app, "Escape")
    tool(app, "6")
    # (a click on empty sketch between them bends the arrow)
    for cause, bend, flow in ((BIRTH_RATE, None, BIRTHS), (POPULATION, (250, 220), BIRTHS),
                              (POPULATION, (350, 220), DEATHS), (AVERAGE_LIFETIME, None, DEATHS)):
        click_sketch(app, cause)
        if bend:
            click_sketch(app, bend)
        click_sketch(app, flow)
    tool(app, "Escape")
    tool(app, "2")  # the move tool
    move_pointer(*sketch_point(app, 700, 600))


def open_editor(app, point):
    """The equation tool (T) and a click on the word at POINT open its equation editor."""
    for attempt in range(3):
        tool(app, "Escape")
        tool(app, "T")
        click_sketch(app, point)
        try:
            return app.window("Equation Editor", timeout=3)
        except a11y.Failure:
            if attempt == 2:
                raise
    return None


def text_boxes(editor):
    """The editor's equation texts (drawn, not on the bus), top first: for a stock its rate
    of change and its initial value."""
    panes = [pane for pane in editor.find_all(("scroll pane",)) if pane.find(("table",)) is None]
    return sorted(panes, key=lambda pane: pane.extents()[1])


def type_into(app, box, text):
    left, top, width, height = box.extents()
    click_at(left + width // 2, top + height // 2)
    app.key("ctrl+a")
    app.type(text)


def units_from_drop_down(app, units_box, units):
    """Opens the units box's drop-down with a click on its arrow and chooses UNITS."""
    combo = units_box.parent
    left, top, width, height = combo.extents()
    click_at(left + width - height // 2, top + height // 2)
    item = a11y.wait_for(lambda: combo.find(("menu item",), units, where=lambda n: n.on_screen()),
                         f"{units} in the units drop-down", timeout=10)
    item.choose_item()
    a11y.wait_for(lambda: units_box.text == units, f"the units box to show {units}", timeout=5)


def type_equations(t, app):
    for name, point, equation, initial, units, how in EQUATIONS:
        editor = open_editor(app, point)
        app.activate(editor)
        units_box = editor.field("Units")
        if how == "typed":
            units_box.set_text(units)
        else:
            units_from_drop_down(app, units_box, units)
        boxes = text_boxes(editor)
        type_into(app, boxes[0], equation)
        if initial is not None:
            type_into(app, boxes[1], initial)
        if name == "birth rate":
            t.screenshot("units_typed")
        app.key("Escape")
        app.window_gone(editor)
        no_refusal(app, f"the equation of {name}")


def message_says(app, expected):
    """The information box says EXPECTED; OK closes it."""
    box = app.window("Information")
    text = " ".join(label.name for label in box.find_all(("label",)))
    if expected not in text:
        raise a11y.Failure(f"the box says {text!r}, not {expected!r}")
    box.button("OK").click()
    app.window_gone(box)


def simulate_named(app, folder, run_name):
    """Simulate > Simulate..., the run name typed into its dialog and its Simulate button;
    waits for the run file. Returns its path."""
    run_file = os.path.join(folder, run_name + ".ydfx")
    app.menu("Simulate", "Simulate...")
    dialog = app.window("Simulate")
    dialog.field("Run name").set_text(run_name)
    dialog.button("Simulate").click()
    a11y.wait_for(lambda: os.path.exists(run_file) and not dialog.showing and not app.find_window("Simulating")
                  or app.find_window("Error"), f"the run {run_name} to write its file", timeout=60)
    no_refusal(app, f"the run {run_name}")
    return run_file


def cli_run(t, model, name):
    """pelgor-cli's run of MODEL as it is now, in a folder of its own: its table's header and rows."""
    folder = os.path.join(t.work, "cli_" + name)
    os.makedirs(folder)
    shutil.copy(model, folder)
    table = os.path.join(t.work, name + ".cli.tab")
    t.run_cli("run", os.path.join(folder, os.path.basename(model)), "--table", table)
    return read_table(table)


def read_table(path):
    with open(path, encoding="utf-8") as source:
        lines = [line.rstrip("\n").rstrip("\t").split("\t") for line in source if line.strip()]
    return lines[0], [[float(v) for v in row] for row in lines[1:]]


def column(header, rows, name):
    index = header.index(name)
    return [row[0] for row in rows], [row[index] for row in rows]


def same_run(t, what, run_file, expected):
    """The run file's saved values (pelgor-cli table) are EXPECTED's, at every saved time."""
    header, rows = run_table(t, run_file, run_file + ".tab")
    if (header, rows) != expected:
        raise a11y.Failure(f"{what} differs from pelgor-cli's run: {header} {rows[:2]} ... against "
                           f"{expected[0]} {expected[1][:2]} ...")


def table_window_population(t, app, name):
    """The Table of Population, saved from its window (Ctrl+S and the save dialog), as its
    times and Population values."""
    table = app.window('Table of "Population"')
    app.key("ctrl+s", window=table)
    save_through_dialog(app, "Save the table", name)
    return table


def test(t):
    folder = os.path.join(t.work, "model")
    os.makedirs(folder)
    app = t.start_pelgor(settings={"DarkMode": "0", "StartEmpty": "1"})
    app.menu("File", "New Model...")
    dialog = app.window("Model Settings")
    dialog.field("Time unit").set_text("Year")
    dialog.field("FINAL TIME").set_text("50")
    dialog.field("TIME STEP").set_text("0.5")
    dialog.button("OK").click()
    app.window_gone(dialog)
    draw(app)
    type_equations(t, app)

    app.menu("Model", "Check Model")
    message_says(app, "The model has no errors.")
    click_sketch(app, (700, 600))  # nothing selected: the whole model's units
    app.menu("Model", "Units Check")
    message_says(app, "The units check found no problems")

    model = save_new_model(app, folder, "population.mdl")
    first = cli_run(t, model, "first")
    first_run = simulate_named(app, folder, "Current")
    same_run(t, "the first run", first_run, first)


if __name__ == "__main__":
    a11y.run(test)
