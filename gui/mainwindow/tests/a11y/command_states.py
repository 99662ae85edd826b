"""The main window's menus from outside in each state a user meets, in fresh pelgor
processes with a settings file on disk: every menu of the menu bar opened with a real click
(the accessibility bus reads an item's state only once its menu is open), and every item of
it read. On the inventory model with a model, a selection, after a run and live; on a game
model in a game; on a packaged model; and with no model (the untitled one closing leaves). Each item must be as its command's
conditions say: a row below for every item the menus show, so a new item needs its rule
here too."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_app import _open_submenu as open_with_click

PACKAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools", "cli", "tests",
                       "fixtures", "growth.ypm")

GAME = """{UTF-8}
stock = INTEG(g, 0) ~ Unit ~|
g = GAME(1) ~ Unit/Month ~|
INITIAL TIME = 0 ~ Month ~|
FINAL TIME = 20 ~ Month ~|
TIME STEP = 1 ~ Month ~|
SAVEPER = 1 ~ Month ~|
"""

# What each item needs, in the words of the menu rules: free (always offered), busy-free
# (no live run, game or simulation set-up), idle (no run mode at all), editable (busy-free
# and not packaged), live, game, selection, model, packaged-free, copy (busy-free and not a
# protected package), save-copy (busy-free and an unprotected package or none), publishable
# (editable and a model text file), views (two views), a view, layout (the move tool), and
# never (shown, never offered).
EDITABLE = {"busy-free", "packaged-free"}
NEEDS = {
    ("File", "New Model..."): {"busy-free"},
    ("File", "Open Model..."): {"busy-free"},
    ("File", "Close Model"): {"busy-free"},
    ("File", "Save"): EDITABLE,
    ("File", "Save As..."): {"busy-free", "save-copy"},
    ("File", "Publish..."): EDITABLE | {"model text"},
    ("File", "Print..."): {"busy-free"},
    ("File", "Print Preview"): {"busy-free"},
    ("File", "Page Setup..."): {"busy-free"},
    ("File", "Exit"): {"idle"},
    ("File", "recent model"): {"busy-free"},
    ("Edit", "Undo"): EDITABLE | {"undo"},
    ("Edit", "Redo"): EDITABLE | {"redo"},
    ("Edit", "Cut"): EDITABLE | {"selection"},
    ("Edit", "Copy"): {"busy-free", "copy", "selection"},
    ("Edit", "Paste"): EDITABLE | {"paste"},
    ("Edit", "Delete"): EDITABLE | {"selection"},
    ("Edit", "Hide Level"): {"packaged-free", "selection"},
    ("Edit", "Select All"): set(),
    ("Edit", "Select"): set(),
    ("Edit", "Select Marked"): {"packaged-free"},  # offered, bound to nothing
    ("Edit", "Replace in Names..."): EDITABLE | {"variable words"},
    ("Edit", "Find Variable..."): {"model"},
    ("Edit", "Find Previous"): {"one variable"},
    ("Edit", "Find Next"): {"workbench"},
    ("View", "Tool Bars"): set(),
    ("View", "Zoom In"): set(),
    ("View", "Zoom Out"): set(),
    ("View", "Zoom 100%"): set(),
    ("View", "Zoom to Percent..."): set(),
    ("View", "Zoom to Fit"): set(),
    ("View", "Rescale Sketches..."): EDITABLE,
    ("View", "Fit Clear Boxes"): EDITABLE,
    ("View", "Show Behavior"): set(),
    ("View", "Show All Levels"): set(),
    ("View", "Previous View"): {"two views"},
    ("View", "Next View"): {"two views"},
    ("View", "Variables Page"): set(),
    ("View", "Hide This View"): EDITABLE,
    ("View", "Linked Views"): EDITABLE,
    ("View", "New View"): EDITABLE,
    ("View", "Rename View..."): EDITABLE,
    ("View", "Delete View"): EDITABLE,
    ("View", "Reorder Views..."): EDITABLE,
    ("View", "View Defaults..."): EDITABLE,
    ("View", "Full-Screen Presentation"): {"a view"},
    ("View", "Classic Sketch"): set(),
    ("View", "Dark Colours"): set(),
    ("View", "Export Sketch"): set(),
    ("Layout", "Align"): {"two to lay out"},
    ("Layout", "Same Size"): {"two to lay out"},
    ("Layout", "Space Across"): {"three to lay out"},
    ("Layout", "Space Down"): {"three to lay out"},
    ("Layout", "Snap to Grid"): {"two to lay out"},
    ("Layout", "Bring Forward"): {"one to lay out"},
    ("Layout", "Fit Sizes to Content"): {"one to lay out"},
    ("Model", "Settings..."): EDITABLE,
    ("Model", "Check Model"): EDITABLE,
    ("Model", "Units Check"): {"busy-free"},
    ("Model", "Reform and Clean..."): EDITABLE,
    ("Model", "Spelling..."): EDITABLE,
    ("Model", "Compare Models..."): EDITABLE,
    ("Model", "Groups..."): EDITABLE,
    ("Model", "Import Data..."): EDITABLE,
    ("Model", "Export as XMILE..."): EDITABLE,
    ("Simulate", "Simulate..."): {"busy-free"},
    ("Simulate", "Sensitivity to all..."): {"busy-free"},
    ("Simulate", "Sensitivity Graph"): {"busy-free"},
    ("Simulate", "Sensitivity Statistics"): {"busy-free"},
    ("Simulate", "Start Live Simulation"): {"busy-free"},
    ("Simulate", "Stop Live Simulation"): {"live"},
    ("Simulate", "Save Live Run..."): {"live"},
    ("Simulate", "Start Game"): {"busy-free"},
    ("Simulate", "End Game"): {"game"},
    ("Simulate", "Reset Selected Sliders"): {"live"},
    ("Simulate", "Reset All Sliders"): {"live"},
    ("Simulate", "Live Override"): {"live"},
    ("Simulate", "Remove Live Overrides"): {"live"},
    ("Simulate", "Show Slider Range"): {"live"},
    ("Tools", "Control Panel"): set(),
    ("Tools", "Struxels..."): EDITABLE,
    ("Tools", "Variable List"): set(),
    ("Tools", "Documentation"): {"busy-free"},
    ("Tools", "Preferences..."): {"busy-free"},
    ("Tools", "Options..."): {"busy-free"},
    ("Tools", "Language..."): {"busy-free"},
    ("Tools", "Toolkit Windows"): {"busy-free"},
    ("Output Windows", "Show Output Windows"): set(),
    ("Output Windows", "Hide Output Windows"): set(),
    ("Output Windows", "Close Output Windows"): {"idle"},
    ("Output Windows", "Show Text Window"): set(),
    ("Window", "Bring All Output Windows to Front"): set(),
    ("Window", "Close All Output Windows"): {"idle"},
    ("Help", "Help Topics"): {"documentation"},
    ("Help", "Read Me"): {"documentation"},
    ("Help", "Web Page"): {"documentation"},
    ("Help", "Report a Problem..."): set(),
    ("Help", "About Pelgor..."): set(),
    ("Help", "Show the Start Screen"): set(),
}

# What holds in each state: the shipped help pages are always there to open.
FREE = {"busy-free", "idle", "packaged-free", "copy", "save-copy", "documentation"}
A_MODEL = FREE | {"model", "model text", "a view", "workbench"}


def menu_items(app):
    """Every top-level item of every menu of the main window's menu bar as its menu opens:
    (menu title, item label) -> enabled. Submenus count as items; a recent model (a path)
    is ("File", "recent model")."""
    seen = {}
    titles = [item.name for item in app.menu_bar().children()]
    for title in titles:
        menu = app.open_menu(title)
        open_with_click(menu, 10)
        for item in menu.children():
            if item.role == "separator" or not item.name:
                continue
            label = "recent model" if title == "File" and item.name.startswith(os.sep) else item.name
            seen[(title, label)] = seen.get((title, label), True) and item.enabled
        app.close_menus()
    return seen


def expect_states(app, state, holding, t=None):
    """Every item of the menus as its rule says in STATE, where HOLDING hold; with T, the
    Simulate and Edit menus open are screenshots (SHOTS/STATE-menu.png)."""
    seen = menu_items(app)
    if t:
        for title in ("Simulate", "Edit"):
            open_with_click(app.open_menu(title), 10)
            t.screenshot(f"{state.replace(' ', '_')}-{title.lower()}")
            app.close_menus()
    wrong = []
    for key, enabled in seen.items():
        if key not in NEEDS:
            wrong.append(f"{' > '.join(key)} has no rule in this test")
            continue
        expected = NEEDS[key] <= holding
        if enabled != expected:
            wrong.append(f"{' > '.join(key)} is {'enabled' if enabled else 'disabled'}")
    if len(seen) < 90:
        wrong.append(f"only {len(seen)} items were read")
    if wrong:
        raise a11y.Failure(f"{state}: " + "; ".join(wrong))
    print(f"{state}: {len(seen)} items as their rules say")
    return len(seen)


def wait_idle(app):
    """Until the Simulate menu offers Simulate... again (the run or game is over)."""
    def offered():
        item = app.open_menu("Simulate", "Simulate...")
        on = item.enabled
        app.close_menus()
        return on
    a11y.wait_for(offered, "the run to end", 60)


def test(t):
    model = os.path.join(t.work, "inventory.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), model)
    app = t.start_pelgor(model, title="inventory.mdl")
    expect_states(app, "a model", A_MODEL)
    # Select Marked is offered and does nothing: no window, nothing to undo
    windows = len(app.windows())
    app.menu("Edit", "Select Marked")
    app.expect_menu_states([(("Edit", "Undo"), False)])
    if len(app.windows()) != windows:
        raise a11y.Failure("Edit > Select Marked opened a window")

    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, "Current.ydfx")), "Ctrl+R to write the run", 60)
    wait_idle(app)
    expect_states(app, "after a run", A_MODEL)

    app.menu("Edit", "Select All")
    expect_states(app, "a selection", A_MODEL | {"selection", "variable words"}, t)

    app.menu("Simulate", "Start Live Simulation")
    # the live run writes the run of Ctrl+R again
    app.window("Question").button("Yes").click()
    a11y.wait_for(lambda: not app.find_window("Live Simulation"), "the live start to end", timeout=30)
    # going live leaves nothing selected
    expect_states(app, "live", A_MODEL - {"busy-free", "idle"} | {"live"}, t)
    app.kill()

    game = os.path.join(t.work, "game.mdl")
    with open(game, "w", encoding="utf-8") as out:
        out.write(GAME)
    app = t.start_pelgor(game, title="game.mdl")
    app.menu("Simulate", "Start Game")
    expect_states(app, "a game", A_MODEL - {"busy-free", "idle"} | {"game"}, t)
    app.kill()

    package = os.path.join(t.work, "growth.ypm")
    shutil.copy(PACKAGE, package)
    app = t.start_pelgor(package, title="growth")
    expect_states(app, "a packaged model", A_MODEL - {"packaged-free", "model text"}, t)
    # with no model the window shows an untitled empty one, with its one view (a fresh
    # start opens the last model again)
    app.menu("File", "Close Model")
    app.main = app.window(contains="Untitled")
    expect_states(app, "no model", FREE | {"model", "a view"})
    app.kill()


if __name__ == "__main__":
    a11y.run(test)
