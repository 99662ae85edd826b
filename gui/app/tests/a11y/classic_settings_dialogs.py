"""In classic mode, in a fresh pelgor with a settings file on disk: Tools > Preferences opens the
options dialog, whose OK writes a changed choice to the settings file; View > Default Font
opens the view's font dialog, whose Cancel changes nothing; Help > About Pelgor shows the
version. Each dialog is found by its title on the accessibility bus."""
import os
import shutil

import pelgor_a11y as a11y
from classic_screen import CLASSIC, exit_cleanly, in_front


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    settings = dict(CLASSIC)
    settings["GraphicsOptions"] = "1,1,1,2,"
    t.write_settings(settings)
    app = t.start_pelgor(model, title="model.mdl")
    in_front(app, "model.mdl")

    app.menu("Tools", "Preferences...")
    options = app.window("Options")
    colour = options.radio_button("Colour")
    if not colour.checked:
        raise a11y.Failure("the options dialog does not show the colour screen of the settings")
    t.screenshot("options_dialog")
    options.radio_button("Black and white").click()
    options.button("OK").click()
    app.window_gone(options)
    stored = t.read_settings().get("GraphicsOptions", "")
    if not stored.startswith("2,"):
        raise a11y.Failure(f"after OK the settings hold GraphicsOptions={stored}")

    with open(model, "rb") as f:
        before = f.read()
    app.menu("View", "Default Font...")
    font = app.window("View Default Font and Colours")
    t.screenshot("view_font_dialog")
    font.button("Cancel").click()
    app.window_gone(font)

    app.menu("Help", "About Pelgor...")
    about = app.window("About Pelgor")
    a11y.wait_for(lambda: any("9.4.0" in (n.name or "") for n in about.find_all(("label",))),
                  "the version in the About box", 10)
    t.screenshot("about_dialog")
    about.button("OK").click()
    app.window_gone(about)

    exit_cleanly(app)
    with open(model, "rb") as f:
        if f.read() != before:
            raise a11y.Failure("the cancelled font dialog changed the model")


if __name__ == "__main__":
    a11y.run(test)
