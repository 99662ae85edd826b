"""The analysis tool bar's tree tools, in a fresh pelgor with its settings file on disk: the
Causes Tree (Ctrl+5) of a variable with long names around it opens a window as large as
its tree, with every name whole in it (before, it opened at 300 x 200 and cut the names at
its edge); the tool's Options... (its right-click menu) says which tree it draws, how deep,
and which options it keeps in the tool set (before, that the tool had none)."""
import os
import shutil

import pelgor_a11y as a11y
from output_windows import find_variable
from screen_pixels import pixels

# The analysis tool bar's tools lie one under the other, 32 pixels apart, the first 26
# pixels below the bar's top; Causes Tree is the fifth.
FIRST_TOOL, TOOL_STEP, CAUSES_TREE = 26, 32, 4
EDGE = 3  # the columns at the tree's sides that no name may reach


def dark_columns(grid, columns):
    """Of COLUMNS those with a dark pixel, the rows of the widget's border left out."""
    return sorted({x for x in columns for row in grid[2:-2] if max(row[x]) < 128})


def test(t):
    model = os.path.join(t.work, "inventory.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), model)
    app = t.start_pelgor(model, title="inventory.mdl")
    find_variable(app, "Inventory")
    app.key("ctrl+5", window=app.main)
    window = app.window("Pelgor Trovent Tree", timeout=20)
    # the tree is the innermost panel of the window
    a11y.wait_for(lambda: len(window.find_all(("panel",))) >= 2, "the tree in its window", 10)
    x, y, width, height = window.find_all(("panel",))[-1].extents()
    shot = t.screenshot("causes_tree")
    grid = pixels(shot, x, y, width, height)
    # a name cut by the window runs into its side; one shown whole leaves the side clear
    cut = dark_columns(grid, list(range(2, 2 + EDGE)) + list(range(width - 2 - EDGE, width - 2)))
    if cut:
        raise a11y.Failure(f"the tree's names reach its window's side at columns {cut} of {width} x {height}"
                           " pixels: a name is cut")
    print(f"the causes tree opened at {width} x {height} pixels")

    # Options... of the tool: what it draws and where its options are kept
    app.activate(app.main)
    bar = app.main.wait(("panel",), what="the analysis tool bar",
                        where=lambda n: n.extents()[3] > 3 * n.extents()[2] > 30)
    bx, by, bwidth, _ = bar.extents()
    app.popup_menu("Options...", bx + bwidth // 2, by + FIRST_TOOL + CAUSES_TREE * TOOL_STEP)
    box = app.window("Information")
    said = box.wait(("label",), where=lambda n: "levels deep" in n.name, what="what the tree tool draws").name
    t.screenshot("tree_options")
    for words in ("Causes Tree draws the causes of the workbench variable, 2 levels deep", "Uses tree",
                  "kept in the tool set"):
        if words not in said:
            raise a11y.Failure(f"the tree tool's options say {said!r}, without {words!r}")
    box.button("OK").click()
    app.window_gone(box)


if __name__ == "__main__":
    a11y.run(test)
