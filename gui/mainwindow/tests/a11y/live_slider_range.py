"""A constant of 0.1 gets a live slider from 0 to 0.2 with its value in the middle, in a
pelgor started on a model with a settings file on disk: Simulate > Start Live Simulation,
then the constant word's right-click menu, Slider Settings..., shows the range the slider
was given (a model holds 0.1 in single precision, a hair above 0.1)."""
import os

import pelgor_a11y as a11y

# The production rate's word on the sketch, from the top left corner of the main window's
# frame (title bar included).
WORD = (307, 451)


def test(t):
    with open(os.path.join(t.testdata, "models", "gui_inventory.mdl"), encoding="utf-8") as text:
        model_text = text.read()
    changed = model_text.replace("\nproduction rate = 20\n", "\nproduction rate = 0.1\n")
    if changed == model_text:
        raise a11y.Failure("the fixture has no production rate = 20")
    model = os.path.join(t.work, "model.mdl")
    with open(model, "w", encoding="utf-8") as out:
        out.write(changed)

    app = t.start_pelgor(model, title="model.mdl")
    app.menu("Simulate", "Start Live Simulation")
    a11y.wait_for(lambda: not app.find_window("Live Simulation"), "live mode's start to end", 30)
    x, y, _, _ = app.main.extents()
    app.activate(app.main)
    app.popup_menu("Slider Settings...", x + WORD[0], y + WORD[1])
    dialog = app.window("Slider Settings : production rate")
    shown = {name: dialog.field(name).text for name in ("Value", "Minimum", "Maximum")}
    t.screenshot("slider_settings")
    if shown != {"Value": "0.1", "Minimum": "0", "Maximum": "0.2"}:
        raise a11y.Failure(f"the slider of 0.1 is set up as {shown}, not 0.1 in 0 to 0.2")
    app.key("Escape", window=dialog)
    app.window_gone(dialog)


if __name__ == "__main__":
    a11y.run(test)
