"""A packaged model's sketch tool bar looks as it works, in fresh pelgor processes with a
settings file on disk: opened from a package, the bar takes no clicks and its tools are
drawn greyed (no strong colour left of its appearance controls); a model text opened the
same way shows the same tools in colour."""
import os
import shutil

import pelgor_a11y as a11y
from screen_pixels import pixels

PACKAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools", "cli", "tests",
                       "fixtures", "growth.ypm")


def coloured_tools(t, app, shot):
    """Strongly coloured pixels among the sketch tool bar's tools (the drawn part of the
    bar, left of its first appearance control)."""
    bold = app.main.wait(("push button",), name="Bold", what="the sketch tool bar's appearance controls")
    bar = bold.parent
    x, y, _, height = bar.extents()
    right = min(n.extents()[0] for n in bar.find_all(("push button", "label", "combo box")))
    grid = pixels(t.screenshot(shot), x, y, right - x, height)
    return sum(1 for row in grid for p in row if max(p) - min(p) > 80)


def test(t):
    package = os.path.join(t.work, "growth.ypm")
    shutil.copy(PACKAGE, package)
    app = t.start_pelgor(package, title="growth")
    greyed = coloured_tools(t, app, "packaged_bar")
    app.kill()
    model = os.path.join(t.work, "inventory.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), model)
    app = t.start_pelgor(model, title="inventory.mdl")
    coloured = coloured_tools(t, app, "model_bar")
    if coloured < 100:
        raise a11y.Failure(f"the tools of a model text show {coloured} coloured pixels: the bar was not found")
    if greyed:
        raise a11y.Failure(f"the packaged model's tools show {greyed} coloured pixels: they are drawn as if enabled")


if __name__ == "__main__":
    a11y.run(test)
