"""Tools > Preferences..., Sketch: a shadow colour chosen for "Shadow variables" and OK
pressed is the colour of the next shadow word: the shadow tool turns the fixture's level
into a shadow whose outline and text take that colour, as the saved model shows."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at

WATER_IN_TANK = (300, 220)  # the fixture's word at its sketch position
SHADOW_PICKER = 3  # the colour buttons of the Colours group: fill, outline, background, shadow
CHOSEN = "#3366CC"


def sketch(app):
    return app.main.wait(("scroll pane",), what="the sketch's scroll pane").wait(("panel",), what="the sketch")


def colour_chooser(app):
    """The toolkit's colour dialog, which the bus gives the role of its colour chooser."""
    return a11y.wait_for(lambda: next((w for w in app.root.children() if w.role == "color chooser" and w.showing),
                                      None), "the colour dialog", 10)


def choose_shadow_colour(t, app):
    preferences = app.preferences_page("Sketch")
    colours = preferences.wait(("panel",), "Colors", what="the Sketch page's colours")
    # the colour buttons show a swatch and no name of their own
    colours.find_all(("push button",))[SHADOW_PICKER].click()
    chooser = colour_chooser(app)
    name = chooser.field("Color name")
    if name.text.upper() != "#808080":
        raise a11y.Failure(f"the shadow colour starts as {name.text}, not grey")
    name.set_text(CHOSEN)
    app.key("Return")
    t.screenshot("colour_chosen")
    if chooser.showing:
        chooser.button("Select").click()
    app.window_gone(chooser)
    preferences.button("OK").click()
    app.window_gone(preferences)


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    app = t.start_pelgor(model, title="model.mdl")
    choose_shadow_colour(t, app)

    left, top, _, _ = sketch(app).extents()
    click_at(left + 600, top + 500)  # the sketch takes the keys
    app.key("9", window=app.main)  # the shadow tool
    click_at(left + WATER_IN_TANK[0], top + WATER_IN_TANK[1])
    t.screenshot("shadow_made")

    written = os.stat(model).st_mtime_ns
    os.utime(model, ns=(written - 10**9, written - 10**9))  # so that the save shows in the time
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: os.stat(model).st_mtime_ns > written - 10**9, "the model saved", 15)
    with open(model, encoding="utf-8") as saved:
        words = [line for line in saved.read().splitlines() if line.startswith("10,") and ",Water in Tank," in line]
    rgb = "-".join(str(int(CHOSEN[i:i + 2], 16)) for i in (1, 3, 5))
    if len(words) != 1 or words[0].count(rgb) != 2:
        raise a11y.Failure(f"the shadow word's line does not hold {rgb} as its outline and text colour: {words}")
    app.exit_cleanly()


if __name__ == "__main__":
    a11y.run(test)
