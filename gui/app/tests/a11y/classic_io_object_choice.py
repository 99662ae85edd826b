"""The classic Input/Output Object dialog in a fresh pelgor: a variable chosen with its
Constant... button shows that variable's range in the Minimum, Maximum and Step fields, not
the range of the name typed before it, and OK stores the chosen variable with that range
in the model's sketch."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import FIELD_ROLES, click_at
from classic_screen import CLASSIC, exit_cleanly, save_with_keys, sketch_pane
from classic_sketch_dialogs import EMPTY, IO_ENTRY, PALETTE_ENTRY

FIELDS = ("Minimum", "Maximum", "Step")


def test(t):
    model = os.path.join(t.work, "dialogs.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_mouse_e2e.mdl"), model)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="dialogs.mdl")
    x0, y0, _, _ = sketch_pane(app).extents()
    click_at(x0 + 2 + IO_ENTRY * PALETTE_ENTRY + PALETTE_ENTRY // 2, y0 - 14)
    click_at(x0 + EMPTY[0], y0 + EMPTY[1])
    io = app.window("Input/Output Object")
    # Stock has no value before a run: 0 to 1 by 0.01
    io.field("Variable").set_text("Stock")
    a11y.wait_for(lambda: tuple(io.field(f).text for f in FIELDS) == ("0", "1", "0.01"), "Stock's range", 10)

    io.button("Constant...").click()
    chooser = app.window("Choose a variable")
    chooser.row("cause").click()
    name = chooser.wait(FIELD_ROLES, what="the chooser's name box")
    a11y.wait_for(lambda: name.text == "cause", "the clicked name in the name box", 10)
    chooser.button("OK").click()
    app.window_gone(chooser)
    # cause is 5 with the time step 1: 1 to 25 by a hundredth of that
    try:
        a11y.wait_for(lambda: tuple(io.field(f).text for f in FIELDS) == ("1", "25", "0.24"),
                      "the chosen constant's range", 10)
    except a11y.Failure as failure:
        raise a11y.Failure(f"{failure}; the dialog offers {tuple(io.field(f).text for f in FIELDS)}") from None
    t.screenshot("chosen_constant_range")
    io.button("OK").click()
    app.window_gone(io)
    save_with_keys(app, model)
    text = open(model, encoding="utf-8", errors="replace").read()
    if "cause,1,25,0.24" not in text:
        raise a11y.Failure("the saved sketch lacks the chosen constant with its range")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
