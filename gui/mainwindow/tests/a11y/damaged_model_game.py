"""A game of a binary model whose stored count of stateful objects is damaged (its high
byte set), from the main window's menu in a fresh pelgor with a settings file on disk:
Simulate > Start Game checks the model first, so the game starts at INITIAL TIME, the
gaming tools' Continue plays it to FINAL TIME without a refusal, and its run file holds a
few kilobytes. A game that took the count on trust wrote billions of objects into its run
file at the first Continue."""
import os

import pelgor_a11y as a11y
from model_steps import no_refusal


def test(t):
    with open(os.path.join(t.testdata, "models", "growth.ymfx"), "rb") as source:
        damaged = bytearray(source.read())
    damaged[355] = 0x89
    model = os.path.join(t.work, "damaged.ymfx")
    with open(model, "wb") as target:
        target.write(damaged)
    app = t.start_pelgor(model, title="damaged.ymfx")

    app.menu("Simulate", "Start Game")

    def time_label():
        return app.main.find(["label"], where=lambda n: n.name.startswith("Time ="))
    a11y.wait_for(lambda: time_label() or app.find_window("Error"), "the game's time label", timeout=20)
    no_refusal(app, "Start Game")
    label = time_label()
    if label.name != "Time = 0":
        raise a11y.Failure(f"the game starts at {label.name!r}, not at INITIAL TIME 0")
    t.screenshot("game_started")
    # growth's axis: 0 to 4 in steps of 1, a pause at every step
    x, y, width, height = label.extents()
    for time in range(1, 5):
        a11y.click_at(x + width + 57, y + height // 2)
        a11y.wait_for(lambda: label.name == f"Time = {time}" or app.find_window("Error"),
                      f"Continue to move the game on to {time}", timeout=20)
        no_refusal(app, f"Continue to {time}")
    app.menu("Simulate", "End Game")
    a11y.wait_for(lambda: not time_label(), "the game to end", timeout=10)
    run_file = os.path.join(t.work, "Current.ydfx")
    if not os.path.exists(run_file):
        raise a11y.Failure("the game wrote no run file")
    if os.path.getsize(run_file) > 100000:
        raise a11y.Failure(f"the game's run file holds {os.path.getsize(run_file)} bytes")


if __name__ == "__main__":
    a11y.run(test)
