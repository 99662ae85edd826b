"""An x-y custom graph on the toolkit road: xy_levels.mdl carries the graph "levels" of the
level y against the level x, both swinging between -10 and 13, in a graph object of its
sketch. The model opens without an error box (its graph object has no run to show yet);
after a run, Return on the definition in the control panel's Custom Graphs page opens a
graph window whose curve, read from the screenshot, fills its plot both ways: the diamond
y draws against x, not a piece of a time series cut to a sliver of x."""
import os
import shutil

import pelgor_a11y as a11y
from classic_screen import region

CURVE = "rgb(0,0,255)"  # the first series' colour


def curve_box(path, window):
    """Width and height of the part of the window's plot (above its legend) that the curve's
    colour covers in the screenshot PATH."""
    x, y, width, height = window.extents()
    found = region(path, x, y, width, height * 3 // 5, "-fuzz", "25%", "-fill", "white", "+opaque", CURVE,
                   "-trim", "-format", "%w %h").split()
    return int(found[0]), int(found[1])


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "xy_levels.mdl"), model)
    app = t.start_pelgor(model, settings={"NewGuiControlPanelStartup1": "0,1,0,0,",
                                          "NewGuiControlPanelStartup2": "0,0,0,0,"}, title="model.mdl")
    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, "Current.ydfx")), "the run", timeout=30)
    boxes = [w.name for w in app.windows() if w.name in ("Error", "Warning", "Information")]
    if boxes:
        raise a11y.Failure(f"a message box over the model: {boxes}")
    app.menu("Tools", "Control Panel")
    hint = "Double click a definition to show it; drag it with Ctrl held to move it."
    tree = app.main.wait(("panel",), hint, "the definitions' tree")
    x, y, _, _ = tree.extents()
    a11y.click_at(x + 80, y + 12)
    app.key("Return")
    window = app.window("Custom graph | levels")
    seen = []
    try:
        a11y.wait_for(lambda: seen.append(curve_box(t.screenshot("xy_custom_graph"), window)) or
                      (seen[-1][0] > window.extents()[2] // 2 and seen[-1][1] > window.extents()[3] // 8),
                      "the curve to fill the graph's plot", 10)
    except a11y.Failure:
        raise a11y.Failure(f"the curve covers {seen[-1]} of the window's {window.extents()[2:]}: not its plot")


if __name__ == "__main__":
    a11y.run(test)
