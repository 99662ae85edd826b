"""A long session from outside: one pelgor, started on the inventory model with a settings
file on disk, opens other models with File > Open, makes one with File > New Model, opens
the first ones again, and runs (Simulate), plays (Simulate > Start Game and the gaming
tools' Continue) and runs live (Simulate > Start Live Simulation, Save Live Run) each, a
game and a live run right after another model's run. Every run starts at its own model's
INITIAL TIME and ends at its FINAL TIME, every game starts at INITIAL TIME and pauses a
game interval later, nothing is refused, and the program ends with status 0."""
import os
import shutil

import pelgor_a11y as a11y
from model_steps import draw_constant, no_refusal, run_table, save_new_model, simulate
from window_steps import exit_cleanly, save_through_dialog

# another time axis in every bound, and other slots than the inventory model's
LATE_MODEL = """{UTF-8}
alpha = INTEG(rate, 0)
~ Widget
~ |
beta = INTEG(alpha, 0)
~ Widget
~ |
rate = 2
~ Widget/Year
~ |
INITIAL TIME = 5
~ Year
~ |
FINAL TIME = 8
~ Year
~ |
TIME STEP = 0.5
~ Year
~ |
SAVEPER = 1
~ Year
~ |
"""


class Session:
    def __init__(self, t, app):
        self.t = t
        self.app = app
        self.tables = 0

    def open_model(self, path):
        """File > Open with PATH typed into the dialog's location field."""
        self.app.menu("File", "Open Model...")
        chooser = self.app.window(contains="Open")
        self.app.key("ctrl+l")
        field = a11y.wait_for(lambda: chooser.find(["text"], where=lambda n: n.focused),
                              "the open dialog's location field", timeout=10)
        field.set_text(path)
        self.app.key("Return")
        self.app.window_gone(chooser)
        a11y.wait_for(lambda: os.path.basename(path) in self.app.main.name,
                      f"the window to show {os.path.basename(path)}", timeout=20)

    def times(self, run_file):
        self.tables += 1
        _, rows = run_table(self.t, run_file, os.path.join(self.t.work, f"table_{self.tables}.tab"))
        return rows[0][0], rows[-1][0]

    def expect_axis(self, what, got, first, last):
        if got != (first, last):
            raise a11y.Failure(f"{what} went from {got[0]:g} to {got[1]:g}, not from {first:g} to {last:g}")

    def run(self, folder, first, last):
        run_file = os.path.join(folder, "Current.ydfx")
        simulate(self.app, run_file)
        self.expect_axis(f"the run in {folder}", self.times(run_file), first, last)

    def play(self, folder, first):
        """A game: its time label at the first pause, then one Continue (the gaming tool set
        is drawn: its tool beside the label)."""
        run_file = os.path.join(folder, "Current.ydfx")
        if os.path.exists(run_file):
            os.remove(run_file)  # so that nothing asks to replace it
        self.app.menu("Simulate", "Start Game")
        def time_label():
            return self.app.main.find(["label"], where=lambda n: n.name.startswith("Time ="))
        a11y.wait_for(lambda: time_label() or self.app.find_window("Error"), "the game's time label", timeout=20)
        no_refusal(self.app, "Start Game")
        label = time_label()
        if label.name != f"Time = {first:g}":
            raise a11y.Failure(f"the game in {folder} starts at {label.name!r}, not at {first:g}")
        x, y, width, height = label.extents()
        a11y.click_at(x + width + 57, y + height // 2)
        a11y.wait_for(lambda: label.name != f"Time = {first:g}" or self.app.find_window("Error"),
                      "Continue to move the game on", timeout=20)
        no_refusal(self.app, "Continue")
        if label.name != f"Time = {first + 1:g}":
            raise a11y.Failure(f"the game in {folder} went on to {label.name!r}, not to {first + 1:g}")
        self.app.menu("Simulate", "End Game")
        a11y.wait_for(lambda: not time_label(), "the game to end", timeout=10)

    def run_live(self, folder, first, last):
        for name in ("Current.ydfx", "live.ydfx"):
            if os.path.exists(os.path.join(folder, name)):
                os.remove(os.path.join(folder, name))
        self.app.menu("Simulate", "Start Live Simulation")
        a11y.wait_for(lambda: not self.app.find_window("Live Simulation"), "the live start to end", timeout=30)
        no_refusal(self.app, "Start Live Simulation")
        self.app.menu("Simulate", "Save Live Run...")
        save_through_dialog(self.app, "Save", "live.ydfx")
        live = os.path.join(folder, "live.ydfx")
        a11y.wait_for(lambda: os.path.exists(live), f"the live run saved in {folder}", timeout=20)
        self.expect_axis(f"the live run in {folder}", self.times(live), first, last)
        self.app.menu("Simulate", "Stop Live Simulation")
        # the live mode ends with its last run in the run file on disk
        current = os.path.join(folder, "Current.ydfx")
        a11y.wait_for(lambda: os.path.exists(current), f"the last live run on disk in {folder}", timeout=20)
        self.expect_axis(f"the last live run in {folder}", self.times(current), first, last)


def test(t):
    inventory = os.path.join(t.work, "inventory", "inventory.mdl")
    late = os.path.join(t.work, "late", "late.mdl")
    made = os.path.join(t.work, "new")
    for path in (inventory, late, os.path.join(made, "x")):
        os.makedirs(os.path.dirname(path), exist_ok=True)
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), inventory)
    with open(late, "w", encoding="utf-8") as out:
        out.write(LATE_MODEL)

    app = t.start_pelgor(inventory, title="inventory.mdl")
    s = Session(t, app)
    s.run(os.path.dirname(inventory), 0, 52)
    s.open_model(late)
    s.play(os.path.dirname(late), 5)
    s.run_live(os.path.dirname(late), 5, 8)

    app.menu("File", "New Model...")
    dialog = app.window("Model Settings")
    dialog.button("OK").click()
    app.window_gone(dialog)
    draw_constant(app, "a", "1")
    save_new_model(app, made, "new.mdl")
    s.run_live(made, 0, 100)
    s.run(made, 0, 100)

    s.open_model(inventory)
    s.play(os.path.dirname(inventory), 0)
    s.run(os.path.dirname(inventory), 0, 52)
    s.open_model(late)
    s.run_live(os.path.dirname(late), 5, 8)
    s.play(os.path.dirname(late), 5)
    s.run(os.path.dirname(late), 5, 8)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
