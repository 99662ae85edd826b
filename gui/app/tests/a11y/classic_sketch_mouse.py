"""Drawing on a classic model window's sketch with the real mouse: the Rate tool draws a
flow from a new cloud into a stock, the Arrow tool an arrow between two auxiliaries; Ctrl+S
saves, the command-line check passes on the file and its sketch lines hold the cloud, the
valve with its two pipes and the arrow. The sketch is drawn, not on the accessibility bus:
its objects are clicked at the points the fixture places them (zoom 100, not scrolled)."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import CLASSIC, exit_cleanly, sketch_key, sketch_pane

STOCK, CAUSE, EFFECT = (400, 200), (150, 400), (450, 400)
CLOUD = (150, 200)
PALETTE_ENTRY = 64  # the width of a palette entry, as the palette draws it


def sketch_lines(path):
    """The object lines of the file's first view, as lists of fields."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start = text.index("\\\\\\---///")
    end = text.index("///---\\\\\\")
    rows = []
    for line in text[start:end].splitlines():
        fields = line.split(",")
        if len(fields) > 3 and fields[0] in ("1", "10", "11", "12"):
            rows.append(fields)
    return rows


def test(t):
    model = os.path.join(t.work, "drawn.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_mouse_e2e.mdl"), model)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="drawn.mdl")
    x0, y0, _, _ = sketch_pane(app).extents()

    def click(point):
        click_at(x0 + point[0], y0 + point[1])

    t.screenshot("classic_mouse_start")

    # the Rate tool (the palette's sixth entry): a click on empty space starts a flow in a
    # new cloud, a click on the stock ends it there, and the flow's name box opens on the
    # valve; Escape leaves the flow unnamed (a named one would still need its equation)
    sketch_key(app, "6")
    click(CLOUD)
    click(STOCK)
    t.screenshot("classic_mouse_flow_name_box")
    app.key("Escape")
    t.screenshot("classic_mouse_flow")

    # the Arrow tool, chosen on the palette just above the sketch: from cause to effect;
    # effect's equation uses cause, so the view shows that link already and the sketch asks
    # before drawing it again (Yes redraws it)
    click_at(x0 + 2 + 4 * PALETTE_ENTRY + PALETTE_ENTRY // 2, y0 - 14)
    click(CAUSE)
    click(EFFECT)
    question = a11y.wait_for(lambda: app.find_window("Question"), "the question before the arrow is drawn", 10)
    question.button("Yes").click()
    app.window_gone(question)
    t.screenshot("classic_mouse_arrow")

    app.key("ctrl+s")

    def saved():
        rows = sketch_lines(model)
        return rows if any(r[0] == "11" for r in rows) and any(r[0] == "12" and r[2] == "48" for r in rows) else None

    rows = a11y.wait_for(saved, "Ctrl+S to write the drawn flow", 15)
    t.screenshot("classic_mouse_saved")
    t.run_cli("check", model)

    number = {r[2]: r[1] for r in rows if r[0] == "10"}
    valves = [r[1] for r in rows if r[0] == "11"]
    clouds = [r[1] for r in rows if r[0] == "12" and r[2] == "48"]
    arrows = [(r[2], r[3], r[4]) for r in rows if r[0] == "1"]
    if len(valves) != 1 or len(clouds) != 1:
        raise a11y.Failure(f"expected one valve and one cloud, the file holds {valves} and {clouds}")
    pipes = sorted((to, route) for frm, to, route in arrows if frm == valves[0])
    if pipes != sorted([(number["Stock"], "4"), (clouds[0], "100")]):
        raise a11y.Failure(f"the valve's pipes are {pipes}")
    if not any(frm == number["cause"] and to == number["effect"] for frm, to, _ in arrows):
        raise a11y.Failure(f"no arrow from cause to effect among {arrows}")

    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
