"""A model built from nothing in the classic windows, as a new user builds one: on the
model a fresh start makes, a level with a flow in and a flow out, each from or to a
cloud, and two constants are drawn with the palette's tools and named in the sketch; the
Equations tool opens the editor on each, where its equation and units are typed; File >
Save As... saves it under a new name; an equation changed after the save makes File >
Close Model ask whether to save the changes, and Yes saves them; File > Open Model...
opens it again; Simulate > Simulate... writes the run that pelgor-cli writes for
the saved file. The sketch and its palette are drawn, not on the accessibility bus: they
are clicked at the points where this test draws (zoom 100, not scrolled)."""
import os
import re

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_save_questions import save_question
from classic_screen import CLASSIC, exit_cleanly, in_front, save_as_typed, sketch_pane
from simulate_from_menu import compare_tables

PALETTE_ENTRY = 64  # the width of a palette entry, as the palette draws it
VARIABLE, BOX_VARIABLE, RATE, EQUATIONS = 2, 3, 5, 9
STOCK, CLOUD_IN, CLOUD_OUT = (300, 200), (120, 200), (520, 200)
# a flow's name stands under its valve, halfway between its ends
INFLOW, OUTFLOW = (200, 216), (415, 216)
INFLOW_RATE, DRAIN_FRACTION = (160, 330), (480, 330)

EQUATIONS_TYPED = [
    # (where, the variable, the equation box's label, its text, more fields, units)
    (STOCK, "Stock", "= INTEG (", "inflow - outflow", {"Initial Value": "100"}, "widgets"),
    (INFLOW, "inflow", "=", "inflow rate", {}, "widgets/Month"),
    (OUTFLOW, "outflow", "=", "Stock * drain fraction", {}, "widgets/Month"),
    (INFLOW_RATE, "inflow rate", "=", "5", {}, "widgets/Month"),
    (DRAIN_FRACTION, "drain fraction", "=", "0.1", {}, "1/Month"),
]


def test(t):
    t.write_settings(CLASSIC)
    app = t.start_pelgor(cwd=t.work, title="Unnamed")
    x0, y0, _, _ = sketch_pane(app).extents()

    def palette(entry):
        click_at(x0 + 2 + entry * PALETTE_ENTRY + PALETTE_ENTRY // 2, y0 - 14)

    def at(point):
        click_at(x0 + point[0], y0 + point[1])

    def name_here(name):
        """Types NAME into the name box the tool opened on the sketch."""
        box = a11y.wait_for(lambda: app.main.find(("text",), where=lambda n: n.focused and n.text == ""),
                            f"the name box for {name}", 10)
        app.type(name)
        a11y.wait_for(lambda: box.text == name, f"{name} in its name box", 10)
        app.key("Return")
        a11y.wait_for(lambda: not box.showing, f"the name box of {name} to close", 10)

    # the level, its two flows from and to new clouds, two constants
    palette(BOX_VARIABLE)
    at(STOCK)
    name_here("Stock")
    for start, end, name in ((CLOUD_IN, STOCK, "inflow"), (STOCK, CLOUD_OUT, "outflow")):
        palette(RATE)
        at(start)
        at(end)
        name_here(name)
    for point, name in ((INFLOW_RATE, "inflow rate"), (DRAIN_FRACTION, "drain fraction")):
        palette(VARIABLE)
        at(point)
        name_here(name)
    t.screenshot("drawn")

    def type_equation(point, name, box, text, more, units):
        """The Equations tool on the word at POINT, its fields typed and OK."""
        palette(EQUATIONS)
        at(point)
        editor = app.window(f"Edit: {name}")
        editor.field(box).set_text(text)
        for label, value in more.items():
            editor.field(label).set_text(value)
        editor.field("Units").set_text(units)
        editor.button("OK").click()
        # a change of the variables an equation uses may be shown once first, as news (no
        # arrow shows them): the next OK accepts it
        def closed_or_told():
            told = app.find_window("Information")
            return told if told is not None else ("closed" if app.find_window(f"Edit: {name}") is None else None)
        told = a11y.wait_for(closed_or_told, f"OK to close the editor on {name}", 10)
        if told != "closed":
            told.button("OK").click()
            app.window_gone(told)
            still = app.find_window(f"Edit: {name}")
            if still is not None:
                still.button("OK").click()
        app.window_gone(editor)

    # each one's equation and units in the editor the Equations tool opens
    for typed in EQUATIONS_TYPED:
        type_equation(*typed)
    t.screenshot("equations_typed")

    # saved under a new name, closed and opened again
    saved = os.path.join(t.work, "built.mdl")
    save_as_typed(app, saved)
    t.run_cli("check", saved)
    with open(saved, encoding="utf-8") as model:
        text = " ".join(model.read().split())
    for _, name, _, equation, more, units in EQUATIONS_TYPED:
        for piece in (equation, units, *more.values()):
            if piece not in text:
                raise a11y.Failure(f"the saved model lacks {piece!r} of {name}")
    # an equation changed after the save: closing asks, and Yes saves the change
    type_equation(DRAIN_FRACTION, "drain fraction", "=", "0.2", {}, "1/Month")
    app.menu("File", "Close Model")
    asked = save_question(app, "built.mdl")
    asked.button("Yes").click()
    a11y.wait_for(lambda: app.main.find(("scroll pane",)) is None, "the model window to close", 15)
    with open(saved, encoding="utf-8") as model:
        kept = re.search(r"drain fraction\s*=\s*([0-9.]+)", model.read())
    if not kept or kept.group(1) != "0.2":
        raise a11y.Failure("Yes to the save question did not save the changed drain fraction")
    app.menu("File", "Open Model...")
    chooser = app.window("Open Model")
    app.activate(chooser)
    app.type("built.mdl")
    app.key("Return")
    app.window_gone(chooser)
    in_front(app, "built.mdl")

    run_file = os.path.join(t.work, "Current.ydfx")
    app.menu("Simulate", "Simulate...")
    a11y.wait_for(lambda: os.path.exists(run_file), "Simulate > Simulate... to write Current.ydfx", 60)
    t.run_cli("table", run_file, os.path.join(t.work, "gui.tab"))
    t.run_cli("run", saved, "--table", os.path.join(t.work, "cli.tab"))
    compare_tables(os.path.join(t.work, "gui.tab"), os.path.join(t.work, "cli.tab"))
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
