"""A modeller's first model, from outside, in fresh pelgor processes with a settings file on
disk. File > New Model with the time in Years, FINAL TIME 50 and TIME STEP 0.5; Population
drawn as a stock with births flowing in from a cloud and deaths flowing out to one, birth
rate and average lifetime as words, and arrows to the flows; every equation and unit
(person, person/Year, 1/Year, Year) typed into the equation editor, the second
person/Year taken from the units drop-down, with no word on standard error of the
variables not yet written. Model > Check Model finds no errors and Model
> Units Check no problems; File > Save writes population.mdl and Simulate > Simulate...
runs it at once: the run file the Graph of Population draws and the Table of Population,
saved from its window, hold pelgor-cli's run of the saved file at every saved time. A
second run named long, with FINAL TIME 100 from Model > Settings, is graphed and tabled
with the first; the model is saved and File > Exit ends with status 0. Reopened, the
sketch is drawn as before, Simulate gives the same run, and the Graph tool in live mode
graphs Population. The saved model with births' equation broken, kept when opened, draws
the same sketch and Check Model lists the error at births and the line pelgor-cli check
names. Screenshots:
units_typed, first_run_graph, both_runs_graph, live_graph and syntax_error_pane."""
import os
import shutil
import subprocess

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer, run_xdotool
from model_steps import no_refusal, read_table, run_table, save_new_model, sketch_point
from save_choosers_return import type_and_return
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


def click_sketch(app, point):
    click_at(*sketch_point(app, *point))


def tool(app, key):
    """A sketch tool by its key (the sketch tool bar is drawn); the sketch has the focus."""
    app.key(key, window=app.main)


def name_editor(app):
    """The name editor a new word opens: the focused text of the main window, but the run
    name; None when none is open."""
    return app.main.find(("text",), where=lambda n: n.focused and n.name != "Run name")


def name_word(app, name):
    """Types NAME into the name editor a new word opened, and Return; the model is then
    marked changed and holds a word more. The typing waits for the editor, and the next
    tool key for the editor to let the focus go: on a busy machine a key sent sooner
    reached the sketch as a tool key, and the clicks after it drew nothing."""
    a11y.wait_for(lambda: name_editor(app), f"the name editor of {name}", timeout=10)
    app.type(name)
    app.key("Return")
    a11y.wait_for(lambda: name_editor(app) is None, f"the name editor of {name} to close", timeout=10)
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
    text = box.said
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


def column(header, rows, name):
    index = header.index(name)
    return [row[0] for row in rows], [row[index] for row in rows]


def same_run(t, what, run_file, expected):
    """The run file's saved values (pelgor-cli table) are EXPECTED's, at every saved time."""
    header, rows = run_table(t, run_file, run_file + ".tab")
    if (header, rows) != expected:
        raise a11y.Failure(f"{what} differs from pelgor-cli's run: {header} {rows[:2]} ... against "
                           f"{expected[0]} {expected[1][:2]} ...")


def shot_when_drawn(t, window, name, behind):
    """The screenshot NAME, once WINDOW has drawn itself: a window just mapped shows what
    was behind it (the screenshot BEHIND) until it paints, so its place must differ from
    that in a tenth of its pixels at least."""
    left, top, width, height = window.extents()
    region = f"{width}x{height}+{left}+{top}"
    before = os.path.join(t.work, "behind.png")
    subprocess.run(["convert", behind, "-crop", region, "+repage", before], check=True)

    def drawn():
        shot = t.screenshot(name)
        now = os.path.join(t.work, "now.png")
        subprocess.run(["convert", shot, "-crop", region, "+repage", now], check=True)
        result = subprocess.run(["compare", "-metric", "AE", before, now, "null:"], capture_output=True, text=True)
        return float(result.stderr.split()[0]) > width * height / 10
    a11y.wait_for(drawn, f"{window.name} to be drawn", timeout=10)


def workbench(app, point):
    """The word at POINT becomes the workbench variable: a click on empty sketch gives the
    sketch the focus, then the move tool (2) and a click on the word. (The status bar that
    names it is not on the bus: the title of the graph opened next tells.)"""
    app.activate(app.main)
    click_sketch(app, (700, 600))
    tool(app, "2")
    click_sketch(app, point)


def graph_and_table(t, app, folder, name, shot):
    """Population made the workbench variable (a click on its box with the move tool), then
    the analysis tools Graph and Table (Ctrl+1 and Ctrl+8: the tool bar is drawn). The
    table is saved from its window (Ctrl+S, its save dialog opens in the model's folder) as
    NAME, typed and Return, and closed; the screenshot SHOT shows the graph, whose picture
    is saved beside the table the same way. Returns the graph window and the
    saved table's rows."""
    workbench(app, POPULATION)
    behind = t.screenshot("before_graph")
    app.key("ctrl+1", window=app.main)
    graph = app.window("Graph: Population")
    app.key("ctrl+8", window=app.main)
    table = app.window('Table of "Population"')
    saved = os.path.join(folder, name)
    app.key("ctrl+s", window=table)
    # a name typed and Return save the table (before, Return did nothing there)
    type_and_return(app, "Save the table as tab-separated text", name, saved)
    a11y.wait_for(lambda: os.path.getsize(saved) > 0, "the table to be saved", timeout=10)
    app.key("alt+F4", window=table)
    app.window_gone(table)
    app.activate(graph)
    run_xdotool("windowmove", run_xdotool("search", "--onlyvisible", "--name", "^Graph: Population$").split()[0],
                "800", "300")
    move_pointer(5, 1190)
    shot_when_drawn(t, graph, shot, behind)
    # the graph's picture, saved from its File menu with its name typed and Return
    picture = os.path.splitext(saved)[0] + ".png"
    app.menu("File", "Save as Picture...", window=graph)
    type_and_return(app, "Save the graph as a PNG picture", os.path.basename(picture), picture)
    a11y.wait_for(lambda: os.path.getsize(picture) > 8, "the graph's picture to be written", timeout=10)
    with open(picture, "rb") as source:
        if source.read(8) != b"\x89PNG\r\n\x1a\n":
            raise a11y.Failure(f"{picture} is no PNG picture")
    with open(saved, encoding="utf-8") as source:
        rows = [line.rstrip("\n").rstrip("\t").split("\t") for line in source if line.strip()]
    return graph, rows


def shown_row(rows, run_name):
    """The Population values the saved table shows for RUN_NAME (a row per run, times first)."""
    times = [float(v) for v in rows[0][1:]]
    found = [row[1:] for row in rows if row[0] == f"Population : {run_name}"]
    if not found:
        raise a11y.Failure(f"the table shows no Population of {run_name}: {[row[0] for row in rows]}")
    return times, [float(v) for v in found[0]]


def table_shows(rows, run_name, expected):
    """The table's row of RUN_NAME is pelgor-cli's Population at every saved time, to the
    six digits the table shows."""
    times, shown = shown_row(rows, run_name)
    cli_times, cli_values = column(*expected, "Population")
    if times[:len(cli_times)] != cli_times or len(shown) != len(cli_values):
        raise a11y.Failure(f"the table of {run_name} has {len(shown)} values at {times[:2]} ... {times[-1:]}, "
                           f"pelgor-cli's run {len(cli_values)} at {cli_times[:2]} ... {cli_times[-1:]}")
    for time, got, want in zip(times, shown, cli_values):
        if abs(got - want) > 5e-6 * abs(want):
            raise a11y.Failure(f"the table shows Population of {run_name} {got:g} at {time:g}, pelgor-cli {want:g}")


def sketch_picture(t, app, name):
    """The sketch as drawn, nothing selected and no pointer over it: a screenshot cut to the
    sketch panel."""
    app.activate(app.main)
    click_sketch(app, (700, 600))
    move_pointer(5, 1190)
    panel = app.main.find(("scroll pane",)).find(("panel",))
    left, top, width, height = panel.extents()
    shot = t.screenshot(name)
    cut = shot.replace(".png", "_sketch.png")
    subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{left}+{top}", "+repage", cut], check=True)
    return cut


def same_picture(first, second):
    """The two sketch pictures are the same, pixel for pixel."""
    result = subprocess.run(["compare", "-metric", "AE", first, second, "null:"], capture_output=True, text=True)
    differing = result.stderr.strip()
    if result.returncode != 0:
        raise a11y.Failure(f"the sketch {second} differs from {first} in {differing} pixels")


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
    # the check after each edit lists the words not yet written in the syntax-error pane,
    # not on standard error
    with open(app.output_path, errors="replace") as output:
        unwritten = [line for line in output if "has no equation" in line]
    if unwritten:
        raise a11y.Failure(f"standard error names the variables not yet written: {unwritten[:3]}")

    app.menu("Model", "Check Model")
    message_says(app, "The model has no errors.")
    click_sketch(app, (700, 600))  # nothing selected: the whole model's units
    app.menu("Model", "Units Check")
    message_says(app, "The units check found no problems")

    # saved, then run at once; the run file and the table hold pelgor-cli's run
    model = save_new_model(app, folder, "population.mdl")
    first = cli_run(t, model, "first")
    same_run(t, "the first run", simulate_named(app, folder, "Current"), first)
    graph, rows = graph_and_table(t, app, folder, "first-table.txt", "first_run_graph")
    table_shows(rows, "Current", first)
    app.key("alt+F4", window=graph)
    app.window_gone(graph)

    # a second run to FINAL TIME 100, shown with the first in one graph
    app.menu("Model", "Settings...")
    dialog = app.window("Model Settings")
    dialog.field("FINAL TIME").set_text("100")
    dialog.button("OK").click()
    app.window_gone(dialog)
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: "*" not in app.main.name, "the save", 20)
    second = cli_run(t, model, "second")
    same_run(t, "the run long", simulate_named(app, folder, "long"), second)
    graph, rows = graph_and_table(t, app, folder, "both-table.txt", "both_runs_graph")
    table_shows(rows, "Current", first)
    table_shows(rows, "long", second)
    app.key("alt+F4", window=graph)
    app.window_gone(graph)
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: "*" not in app.main.name, "the save", 20)
    drawn = sketch_picture(t, app, "drawn")
    with open(model, "rb") as source:
        saved = source.read()
    exit_cleanly(app)

    # reopened: the same sketch and the same run; live mode's graph
    app = t.start_pelgor(model, title="population.mdl")
    same_picture(drawn, sketch_picture(t, app, "reopened"))
    same_run(t, "the reopened model's run", simulate_named(app, folder, "reopened"), second)
    app.main.field("Run name").set_text("live")  # a run of its own, no question to replace one
    workbench(app, POPULATION)
    app.menu("Simulate", "Start Live Simulation")
    a11y.wait_for(lambda: not app.find_window("Live Simulation"), "the live start to end", timeout=30)
    no_refusal(app, "Start Live Simulation")
    behind = t.screenshot("live_before_graph")
    app.key("ctrl+1", window=app.main)
    graph = app.window("Graph: Population")
    move_pointer(5, 1190)
    shot_when_drawn(t, graph, "live_graph", behind)
    app.menu("Simulate", "Stop Live Simulation")
    a11y.wait_for(lambda: not app.find_window("Live Simulation"), "live mode to end", timeout=30)
    status = app.exit_answering_no()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")
    with open(model, "rb") as source:
        if source.read() != saved:
            raise a11y.Failure("the reopened session changed the saved model")

    # the model with a syntax error: Check Model lists it at its variable and line
    broken = os.path.join(folder, "broken.mdl")
    text = saved.decode("utf-8")
    typed = "\tPopulation * birth rate\n"  # births' equation, as the save wrote it
    if text.count(typed) != 1:
        raise a11y.Failure("births' equation is not in the saved file as typed")
    with open(broken, "w", encoding="utf-8") as out:
        out.write(text.replace(typed, "\tPopulation * * birth rate\n"))
    # the line of the text where the error stands, as pelgor-cli check names it too
    line = text[:text.index(typed)].count("\n") + 1
    checked = t.run_cli("check", broken, check=False)
    if f"Found in line {line} of" not in checked.stdout + checked.stderr:
        raise a11y.Failure(f"pelgor-cli check does not name line {line}: {checked.stderr!r}")
    app = t.start_pelgor(broken)
    box = app.window("Question")
    box.button("Yes").click()
    app.window_gone(box)
    a11y.wait_for(lambda: "broken.mdl" in app.main.name, "the model to be kept", 20)
    # the message window names the first error: births and its line
    messages = app.window(contains="Messages: ")
    said = a11y.wait_for(lambda: messages.find(("text",)).text, "the message window's text")
    if f"the first is in births (line {line})" not in said:
        raise a11y.Failure(f"the message window says {said!r}")
    app.key("alt+F4", window=messages)
    app.window_gone(messages)
    # what births uses is unknown now: its arrows stay as they were drawn
    same_picture(drawn, sketch_picture(t, app, "broken"))
    app.menu("Model", "Check Model")
    a11y.wait_for(lambda: app.main.find(("table cell",), where=lambda n: f"births in line {line} " in n.name),
                  f"a row of the syntax-error pane naming births and line {line}")
    t.screenshot("syntax_error_pane")
    status = app.exit_answering_no()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


if __name__ == "__main__":
    a11y.run(test)
