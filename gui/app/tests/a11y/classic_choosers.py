"""The classic windows' model choosers, as a new user meets them: Ctrl+S on the model a
fresh start makes asks in a save chooser with a name field, where Return saves under the
path typed; File > Open Model... first shows every model file the program reads, so a
folder of ".mdl" files shows them, and a name or a relative path typed and Return opens
the model."""
import os
import shutil

import pelgor_a11y as a11y
from classic_screen import CLASSIC, exit_cleanly, in_front, sketch_key

MODELS_FILTER = "Files (*.mdl;*.ymfx;*.ymf;*.ypmx;*.ypm;*.xmile;*.xml;*.stmx;*.itmx)"


def test(t):
    models = os.path.join(t.work, "models")
    os.makedirs(os.path.join(models, "more"))
    for name in ("inventory.mdl", "stocks.mdl"):
        shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), os.path.join(models, name))
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), os.path.join(models, "more", "two.mdl"))
    t.write_settings(CLASSIC)
    app = t.start_pelgor(cwd=models, title="Unnamed")

    # the new model has no name: Ctrl+S asks for one in a save chooser
    sketch_key(app, "ctrl+s")
    chooser = app.window("Save model as")
    app.activate(chooser)
    if chooser.find(("push button",), "Save") is None or chooser.find(("text",), where=lambda n: n.focused) is None:
        raise a11y.Failure(f"the chooser has no name field with the focus and no Save button:\n{chooser.dump()}")
    t.screenshot("save_chooser")
    fresh = os.path.join(models, "fresh.mdl")
    app.type(os.path.join(models, "fresh"))
    app.key("Return")
    a11y.wait_for(lambda: os.path.exists(fresh), "Return in the name field to save fresh.mdl", 15)
    app.window_gone(chooser)
    in_front(app, "fresh.mdl")
    t.run_cli("check", fresh)

    # the open chooser shows the folder's models at once
    app.menu("File", "Open Model...")
    chooser = app.window("Open Model")
    app.activate(chooser)
    shown = lambda: {cell.text for cell in chooser.find_all(("table cell",)) if cell.text.endswith(".mdl")}
    a11y.wait_for(lambda: shown() >= {"fresh.mdl", "inventory.mdl", "stocks.mdl"}, "the folder's .mdl files", 10)
    if chooser.find(("combo box",), MODELS_FILTER) is None:
        raise a11y.Failure(f"the chooser's filter is not the model files':\n{chooser.dump()}")
    t.screenshot("open_chooser_mdl_files")
    # a bare name typed into its name field and Return open the model
    app.type("stocks.mdl")
    app.key("Return")
    app.window_gone(chooser)
    in_front(app, "stocks.mdl")

    # and so does a path relative to the chooser's folder
    app.menu("File", "Open Model...")
    chooser = app.window("Open Model")
    app.activate(chooser)
    app.type(os.path.join("more", "two.mdl"))
    app.key("Return")
    app.window_gone(chooser)
    in_front(app, "two.mdl")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
