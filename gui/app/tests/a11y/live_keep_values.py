"""Live mode's sliders, in a fresh pelgor with its settings file on disk: a drag of the
production rate's slider sets a value between the steps; leaving live mode asks whether the
model keeps it, showing the numbers as the tools show values (not 15 digits), and Yes
writes it as the constant's equation, which Ctrl+S saves."""
import os
import re
import shutil

import pelgor_a11y as a11y
from a11y_nodes import move_pointer, run_xdotool
from output_windows import sketch

# the fixture's word: centre and half sizes, at zoom 100
RATE_CENTRE, RATE_HALF = (270, 330), (55, 11)
SLIDER_GAP, SLIDER_HEIGHT = 2, 13


def test(t):
    model = os.path.join(t.work, "inventory.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), model)
    app = t.start_pelgor(model, title="inventory.mdl")
    app.menu("Simulate", "Start Live Simulation")
    a11y.wait_for(lambda: app.open_menu("Simulate", "Stop Live Simulation").enabled or app.close_menus(),
                  "live mode to start", 30)
    app.close_menus()
    t.screenshot("live_sliders")

    # the bead of production rate (20 of 0 .. 200) dragged a third of the track on
    left, top, _, _ = sketch(app).extents()
    track_left = left + RATE_CENTRE[0] - RATE_HALF[0]
    track_width = 2 * RATE_HALF[0]
    y = top + RATE_CENTRE[1] + RATE_HALF[1] + SLIDER_GAP + SLIDER_HEIGHT // 4
    move_pointer(track_left + track_width // 10, y)
    run_xdotool("mousedown", "1")
    move_pointer(track_left + track_width // 10 + 17, y)
    move_pointer(track_left + track_width // 10 + 37, y)
    run_xdotool("mouseup", "1")
    t.screenshot("live_slider_dragged")

    app.menu("Simulate", "Stop Live Simulation")
    question = a11y.wait_for(lambda: next((w for w in app.windows() if w.find(
        ("label",), where=lambda n: "Keep these values" in (n.name or ""))), None), "the question to keep the values", 20)
    text = question.find(("label",), where=lambda n: "Keep these values" in (n.name or "")).name
    change = re.search(r"production rate (\S+) \u2192 (\S+)\.", text)
    if not change:
        raise a11y.Failure(f"the question names no change of production rate: {text!r}")
    before, after = change.groups()
    if before != "20" or len(after.replace(".", "").lstrip("0")) > 6:
        raise a11y.Failure(f"the question shows {before} \u2192 {after}, not as the tools show numbers")
    t.screenshot("live_keep_question")
    question.button("Yes").click()
    app.window_gone(question)
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: re.search(r"production rate\s*=\s*" + re.escape(after[:4]),
                                    open(model, encoding="utf-8").read()), "the kept value saved", 15)


if __name__ == "__main__":
    a11y.run(test)
