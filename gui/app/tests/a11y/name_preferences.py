"""Tools > Preferences..., Variable Appearance: "Show underbars in names" and "Capitalise
names by variable type" ticked and OK pressed change how the next Document of the selected
variable names it (a level in the capitals of its words, underbars for blanks); the model
file saved afterwards keeps its names as they were stored."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at

WATER_IN_TANK = (300, 220)  # the fixture's word at its sketch position
DOCUMENT_KEY = "ctrl+7"  # the seventh analysis tool


def sketch(app):
    return app.main.wait(("scroll pane",), what="the sketch's scroll pane").wait(("panel",), what="the sketch")


def document_text(app, wanted):
    """The Document of the fixture's level: the text of the Document window once it holds
    WANTED (the window is reused, so the text is waited for, not the window)."""
    left, top, _, _ = sketch(app).extents()
    click_at(left + WATER_IN_TANK[0], top + WATER_IN_TANK[1])
    app.key(DOCUMENT_KEY, window=app.main)
    window = app.window("Document", timeout=30)
    text = window.wait(("text",), what="the Document's text")
    a11y.wait_for(lambda: wanted in text.text, f"{wanted!r} in the Document:\n{text.text}", 15)
    return text.text


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    app = t.start_pelgor(model, title="model.mdl")

    document_text(app, "Water in Tank = INTEG(inflow - transfer, 50)")

    preferences = app.preferences_page("Variable Appearance")
    for name in ("Show underbars in names", "Capitalise names by variable type"):
        box = preferences.check_box(name)
        if box.checked:
            raise a11y.Failure(f"{name!r} is ticked at the start")
        box.click()
        a11y.wait_for(lambda: box.checked, f"{name!r} ticked", 5)
    t.screenshot("variable_appearance")
    preferences.button("OK").click()
    app.window_gone(preferences)

    # the window adds the new Document below the first: a level in the capitals of its
    # words, its causes (auxiliaries) in lower case, a unit with its first letter capital
    document_text(app, "Water_In_Tank = INTEG(inflow - transfer, 50)\nUnits: Litres")
    t.screenshot("document_after")

    written = os.stat(model).st_mtime_ns
    os.utime(model, ns=(written - 10**9, written - 10**9))  # so that the save shows in the time
    app.activate(app.main)
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: os.stat(model).st_mtime_ns > written - 10**9, "the model saved", 15)
    with open(model, encoding="utf-8") as saved:
        saved_text = saved.read()
    if "Water in Tank = INTEG(" not in saved_text or "Water_In_Tank" in saved_text:
        raise a11y.Failure(f"the saved model did not keep its stored names:\n{saved_text[:400]}")
    app.exit_cleanly()


if __name__ == "__main__":
    a11y.run(test)
