"""Tools > Preferences..., Paths, in a fresh pelgor with a settings file on disk: with the
struxel folder's field emptied, its browse button opens the file chooser in the struxel
folder as installed, where the library's Struxel.mdl shows; choosing it fills the field
with that folder, and OK keeps it in the settings file."""
import os
import shutil

import pelgor_a11y as a11y

CHOOSER = "Choose the struxel library of the folder"


def browse_button_of(page, field):
    """The button on FIELD's row right of it: the browse buttons show a picture, no name."""
    x, y, width, height = field.extents()
    middle = y + height // 2
    for button in page.find_all(("push button",), where=lambda n: n.on_screen()):
        bx, by, bw, bh = button.extents()
        if bx >= x + width and by <= middle <= by + bh:
            return button
    raise a11y.Failure(f"no button right of the struxel folder's field:\n{page.dump()}")


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    installed = os.path.join(t.build, "share", "pelgor", "Help", "HTML", "Models", "Struxels")
    app = t.start_pelgor(model, title="model.mdl")

    preferences = app.preferences_page("Paths")
    field = preferences.field("Struxel folder:")
    field.focus()
    app.key("ctrl+a")
    app.key("Delete")
    a11y.wait_for(lambda: field.text == "", "the struxel folder's field emptied", 5)
    browse_button_of(preferences, field).click()

    chooser = app.window(CHOOSER)
    app.activate(chooser)
    chooser.row("Struxel.mdl", timeout=15)
    t.screenshot("struxel_chooser_in_installed_folder")
    chooser.row("Struxel.mdl").click()
    chooser.button("Open").click()
    app.window_gone(chooser)
    a11y.wait_for(lambda: field.text.rstrip("/") == installed, f"the field to show {installed}", 10)
    t.screenshot("struxel_folder_chosen")

    preferences.button("OK").click()
    app.window_gone(preferences)
    app.activate(app.main)
    app.exit_cleanly()
    stored = t.read_settings().get("StruxelPath", "")
    if stored.rstrip("/") != installed:
        raise a11y.Failure(f"the settings file keeps the struxel folder {stored!r}, not {installed!r}")


if __name__ == "__main__":
    a11y.run(test)
