"""Classic model windows through the real keys, menus and the style bar: Ctrl+A and Ctrl+C
in one model window and Ctrl+V in a second carry the structure over (numbered copies of
the variables with their equations, selected once pasted); the style bar's italic button
restyles the selected words only; Ctrl+S saves a model that pelgor-cli checks; Tools >
Struxels... opens the struxel library in a library window of its own."""
import os
import shutil
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import CLASSIC, exit_cleanly, in_front, open_model, sketch_key, sketch_pane

# The style bar under the sketch: the italic button's left edge with the name field at its
# widest (a wide window).
ITALIC_X, BUTTON_Y = 387, 8


def test(t):
    source = os.path.join(t.work, "source.mdl")
    target = os.path.join(t.work, "target.mdl")
    library = os.path.join(t.work, "struxels")
    model = os.path.join(t.testdata, "models", "gui_two_stocks.mdl")
    shutil.copy(model, source)
    shutil.copy(model, target)
    shutil.copytree(os.path.join(t.testdata, "..", "data", "struxels"), library)
    settings = dict(CLASSIC)
    settings["StruxelPath"] = library + "/"
    t.write_settings(settings)
    app = t.start_pelgor(source, title="source.mdl")

    open_model(app, target)
    in_front(app, "target.mdl")

    # everything of the source's view, copied there and pasted into the target
    sketch_key(app, "ctrl+Tab")
    in_front(app, "source.mdl")
    sketch_key(app, "ctrl+a")
    app.key("ctrl+c")
    sketch_key(app, "ctrl+Tab")
    in_front(app, "target.mdl")
    before = os.path.getmtime(target)
    sketch_key(app, "ctrl+v")
    t.screenshot("pasted")

    # italic from the style bar for what was pasted
    x, y, width, height = sketch_pane(app).extents()
    click_at(x + ITALIC_X + 6, y + height + BUTTON_Y)
    time.sleep(0.5)
    t.screenshot("styled")
    app.key("ctrl+s")
    a11y.wait_for(lambda: os.path.getmtime(target) != before, "Ctrl+S to save the target", 15)
    time.sleep(0.5)
    with open(target, encoding="utf-8") as saved:
        text = saved.read()
    for name in ("Water in Tank 0", "transfer fraction 0"):
        if name not in text:
            raise a11y.Failure(f"the saved target has no {name}")
    if "Water in Tank 0 = INTEG(inflow 0 - transfer 0, 50)" not in " ".join(text.split()):
        raise a11y.Failure("the pasted stock's equation does not name the pasted flows")
    t.run_cli("check", target)
    words = [line.split(",") for line in text.splitlines() if line.startswith("10,")]
    for word in words:
        fonts = [field for field in word if field.count("|") == 3]
        italic = bool(fonts) and "I" in fonts[0].split("|")[2]
        if italic != word[2].endswith(" 0"):
            raise a11y.Failure(f"only the pasted words should be italic: {word}")

    # the struxel library from the Tools menu
    app.menu("Tools", "Struxels...")
    in_front(app, "Struxel.mdl")
    t.screenshot("struxel_library")

    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
