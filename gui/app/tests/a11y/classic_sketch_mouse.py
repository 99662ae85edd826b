"""Drawing on a classic model window's sketch with the real mouse: a press on the stock's
resize handle shows its size cross, and its size in the status line below, until the button
is let go; the Rate tool draws a flow
from a new cloud into a stock, the Arrow tool an arrow between two auxiliaries; Ctrl+S
saves, the command-line check passes on the file and its sketch lines hold the cloud, the
valve with its two pipes and the arrow. The sketch is drawn, not on the accessibility bus:
its objects are clicked at the points the fixture places them (zoom 100, not scrolled), and
the cross and the status line are read from screenshot pixels."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer, run_xdotool
from classic_screen import CLASSIC, exit_cleanly, region, sketch_key, sketch_pane
from screen_pixels import is_black, pixels

STOCK, CAUSE, EFFECT = (400, 200), (150, 400), (450, 400)
CLOUD = (150, 200)
PALETTE_ENTRY = 64  # the width of a palette entry, as the palette draws it
STOCK_HANDLE = (440, 220)  # the bottom-right corner of the stock's box (half size 40 x 20)
# where the size cross's lower arm and left arrowhead lie inside the stock's box, clear of
# its name: (left, top, width, height) from the box's centre
CROSS_PARTS = ((-6, 10, 13, 7), (-38, -6, 9, 13))
STATUS_HEIGHT = 16  # the status line right below the sketch


def cross_and_status(t, shot, app):
    """In a new screenshot SHOT: the black pixels where the stock's size cross is drawn, and
    a digest of the status line below the sketch."""
    path = t.screenshot(shot)
    x0, y0, width, height = sketch_pane(app).extents()
    cross = sum(is_black(p) for dx, dy, w, h in CROSS_PARTS
                for row in pixels(path, x0 + STOCK[0] + dx, y0 + STOCK[1] + dy, w, h) for p in row)
    return cross, region(path, x0, y0 + height, width, STATUS_HEIGHT, "-format", "%#")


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

    # the Move tool: a press on the stock's resize handle shows the size cross and the size
    # in the status line, the release takes both away again
    sketch_key(app, "2")
    cross, status = cross_and_status(t, "classic_mouse_no_cross", app)
    if cross:
        raise a11y.Failure("the stock's box holds black pixels before any press")
    move_pointer(x0 + STOCK_HANDLE[0], y0 + STOCK_HANDLE[1])
    run_xdotool("mousedown", "1")

    def pressed_shown():
        cross, now = cross_and_status(t, "classic_mouse_size_cross", app)
        return cross >= 20 and now != status

    a11y.wait_for(pressed_shown, "the size cross on the stock and its size in the status line while its handle is pressed",
                  10)
    run_xdotool("mouseup", "1")
    a11y.wait_for(lambda: cross_and_status(t, "classic_mouse_cross_gone", app) == (0, status),
                  "the size cross and the size to go when the button is let go", 10)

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
