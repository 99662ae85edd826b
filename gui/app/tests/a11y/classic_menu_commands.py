"""The classic main menu's commands with a model open, through the real menus: each item
can be chosen when its command can be carried out (Simulate, Save As, Show Text Window,
Language, Help Topics with a documentation address, Layout's selecting items with nothing
selected), Close Output Windows only while an output is open; Simulate > Simulate...
writes the run pelgor-cli writes and tells on the status line that the run finished, Save
As saves under the name typed in its chooser, Print Setup opens the print set-up, Language
tells that there is no other language, Help Topics hands the documentation's index to the
desktop's opener; in set-up mode Simulate stays and Layout is greyed; with two model
windows, closing one leaves the other's menus."""
import os
import shutil
import stat

import pelgor_a11y as a11y
from classic_screen import CLASSIC, exit_cleanly, in_front, open_model, save_in_chooser
from classic_toolbar import Toolbar
from simulate_from_menu import compare_tables

ADDRESS = "https://docs.example/pelgor"


def fake_opener(t):
    """An xdg-open first on the path that writes what it is given into opened.txt."""
    folder = os.path.join(t.work, "bin")
    os.makedirs(folder)
    record = os.path.join(t.work, "opened.txt")
    script = os.path.join(folder, "xdg-open")
    with open(script, "w", encoding="utf-8") as out:
        out.write(f'#!/bin/sh\nprintf "%s\\n" "$1" >> "{record}"\n')
    os.chmod(script, os.stat(script).st_mode | stat.S_IXUSR)
    t.session.env["PATH"] = folder + os.pathsep + t.session.env.get("PATH", os.environ["PATH"])
    return record


def item_enabled(app, *path):
    """The state the item at PATH shows as its menu opens."""
    enabled = app.open_menu(*path).enabled
    app.close_menus()
    return enabled


def bar_titles(app):
    return [item.name for item in app.menu_bar().children()]


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    opened = fake_opener(t)
    t.write_settings(dict(CLASSIC, DocumentationAddress=ADDRESS))
    app = t.start_pelgor(model, title="model.mdl")
    in_front(app, "model.mdl")

    app.expect_menu_states([
        (("Simulate", "Simulate..."), True),
        (("File", "Save As..."), True),
        (("File", "Print Setup..."), True),
        (("Output Windows", "Show Text Window"), True),
        (("Output Windows", "Close Output Windows"), False),
        (("Tools", "Language..."), True),
        (("Help", "Help Topics"), True),
        (("Layout", "Select Variables"), True),
        (("Layout", "Default Size"), False),
    ])

    # the run ends with its notice on the model window's status line
    bar = Toolbar(t, app)
    idle_status = bar.status_text("idle_status")
    run_file = os.path.join(t.work, "Current.ydfx")
    app.menu("Simulate", "Simulate...")
    a11y.wait_for(lambda: os.path.exists(run_file), "Simulate > Simulate... to write Current.ydfx", 60)
    a11y.wait_for(lambda: bar.status_text("run_finished_status") != idle_status,
                  "the run's end told on the status line", 10)
    t.run_cli("table", run_file, os.path.join(t.work, "gui.tab"))
    t.run_cli("run", model, "--table", os.path.join(t.work, "cli.tab"))
    compare_tables(os.path.join(t.work, "gui.tab"), os.path.join(t.work, "cli.tab"))

    # Layout selects with nothing selected; then the sizing items serve the selection
    app.menu("Layout", "Select Variables")
    item = app.open_menu("Layout", "Default Size")
    if not item.enabled:
        raise a11y.Failure("Layout > Select Variables selected nothing")
    app.close_menus()

    # the workbench's text window, and Close Output Windows while it is open: it opens
    # beside the toolbar, not over it, and starts from the workbench variable
    bar = Toolbar(t, app)
    toolbar_before = bar.picture("before_text_window")
    workbench = app.main.name.rsplit(" [", 1)[1].rstrip("]")
    app.menu("Output Windows", "Show Text Window")
    a11y.wait_for(lambda: item_enabled(app, "Output Windows", "Close Output Windows"),
                  "Close Output Windows with the text window open", 10)
    if bar.picture("text_window") != toolbar_before:
        raise a11y.Failure("the workbench text window opened over the toolbar")
    app.menu("Window", "Workbench variables")
    app.menu("File", "Save Output As...")
    logged = os.path.join(t.work, "workbench.txt")
    save_in_chooser(app, "Save Text As", logged)
    with open(logged, encoding="utf-8", errors="replace") as shown:
        lines = shown.read().split("\n")
    if lines[0].strip() != workbench:
        raise a11y.Failure(f"the workbench text window starts with {lines[0]!r}, not {workbench!r}")
    app.menu("Output Windows", "Close Output Windows")
    a11y.wait_for(lambda: not item_enabled(app, "Output Windows", "Close Output Windows"),
                  "the text window to close", 10)

    # a notice, not an error, and one period at its end
    app.menu("Tools", "Language...")
    told = app.window("Information")
    if not told.find(("label",), where=lambda n: n.name.strip() == "Only one language file is available, so the "
                     "language cannot be changed."):
        raise a11y.Failure(f"Tools > Language... tells something else:\n{told.dump()}")
    told.button("OK").click()
    app.window_gone(told)

    app.menu("Help", "Help Topics")
    a11y.wait_for(lambda: os.path.exists(opened) and open(opened, encoding="utf-8").read().strip(),
                  "Help Topics to open the documentation", 10)
    if open(opened, encoding="utf-8").read().split() != [ADDRESS + "/index.html"]:
        raise a11y.Failure(f"Help Topics opened {open(opened, encoding='utf-8').read()!r}")

    # Print Setup is the print set-up, Save As the model's own save under a new name
    app.menu("File", "Print Setup...")
    setup = app.window("Print Setup")
    setup.button("Cancel").click()
    app.window_gone(setup)
    app.menu("File", "Save As...")
    chooser = app.window("Save model as")
    app.activate(chooser)
    app.type("renamed")
    app.key("Return")
    renamed = os.path.join(t.work, "renamed.mdl")
    a11y.wait_for(lambda: os.path.exists(renamed), "Save As to write renamed.mdl", 15)
    # the title keeps the whole path, as it shows it at the open
    in_front(app, renamed)
    t.run_cli("check", renamed)

    # set-up: Simulate stays, the Layout menu waits for the mode's end
    bar.click("setup")
    a11y.wait_for(lambda: len(bar.panel.find_all(("text",))) > 1, "the set-up toolbar", 10)
    app.expect_menu_states([(("Simulate", "Simulate..."), True), (("Layout", "Select Variables"), False)])
    bar.click("setup")
    a11y.wait_for(lambda: len(bar.panel.find_all(("text",))) == 1, "the idle toolbar", 10)

    # a second model window; closing it gives the first one's menus back
    second = os.path.join(t.work, "second.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), second)
    open_model(app, second)
    in_front(app, "second.mdl")
    app.menu("File", "Close Model")
    in_front(app, "renamed.mdl")
    a11y.wait_for(lambda: "Layout" in bar_titles(app), "the first window's Layout menu on the bar", 10)
    if "Model" in bar_titles(app):
        raise a11y.Failure(f"the bar shows {bar_titles(app)} after a model window closed")
    app.expect_menu_states([(("Layout", "Select Variables"), True)])
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
