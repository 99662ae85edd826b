"""A word deleted under the pointer takes its tooltip with it, in a fresh pelgor with its
settings file on disk: with the lock tool, resting on shipping time shows its units in the
sketch's tooltip; the word clicked, Delete pressed and the Delete dialog answered with
Return (Remove from this view only), the pointer resting where the word was, the sketch
offers no tooltip of the word that went (before, its units stayed on the sketch)."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer
from model_steps import sketch_point

SHIPPING_TIME = (640, 330)  # the fixture's word at its sketch position


def sketch(app):
    return app.main.find(("scroll pane",)).find(("panel",))


def test(t):
    model = os.path.join(t.work, "inventory.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), model)
    app = t.start_pelgor(model, title="inventory.mdl")
    x, y = sketch_point(app, *SHIPPING_TIME)
    moves = [0]

    def resting():
        move_pointer(x + moves[0] % 2, y)
        moves[0] += 1
        return "Units: Week" in sketch(app).description
    a11y.wait_for(resting, "the sketch's tooltip with shipping time's units", 15)
    t.screenshot("tooltip")
    click_at(x, y)
    app.key("Delete")
    dialog = app.window("Delete the selected objects", timeout=15)
    t.screenshot("delete_dialog")
    app.key("Return")
    app.window_gone(dialog)
    a11y.wait_for(lambda: app.main.name.endswith("inventory.mdl*"),
                  "the word's removal to mark the model changed", 10)
    a11y.wait_for(lambda: "Units:" not in sketch(app).description,
                  "the sketch's tooltip of the word that went to go with it", 10)
    t.screenshot("after_delete")


if __name__ == "__main__":
    a11y.run(test)
