"""The control panel open while a font is chosen in Tools > Preferences..., in a fresh
classic pelgor: the panel made anew for the font keeps the workbench variable picked on
its variables page, and lays the page's Select and As Typed buttons out whole inside it."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_app import _x_windows
from classic_screen import CLASSIC, exit_cleanly, in_front

PLACE = (300, 160, 782, 907)


def buttons_whole(panel):
    """The page's two buttons, each inside the panel above its Save Settings line (where
    the tabs' area ends) and clear of the other."""
    select, typed = panel.button("Select"), panel.button("As Typed")
    px, _, pw, _ = panel.extents()
    line = panel.button("Save Settings").extents()[1]
    boxes = [select.extents(), typed.extents()]
    inside = all(x >= px and x + w <= px + pw and y + h <= line and w > 0 and h > 0 for x, y, w, h in boxes)
    (sx, _, sw, _), (tx, _, tw, _) = boxes
    return inside and (sx + sw <= tx or tx + tw <= sx)


def test(t):
    model = os.path.join(t.work, "two_stocks.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    settings = dict(CLASSIC)
    settings["Control Dlg"] = "1-x=%d,y=%d,w=%d,h=%d" % PLACE
    t.write_settings(settings)
    app = t.start_pelgor(model, title="two_stocks.mdl")
    in_front(app, "two_stocks.mdl")
    panel = app.window("Control Panel", timeout=20)
    app.activate(panel)
    panel.row("inflow rate").click()
    a11y.wait_for(lambda: app.main.name.endswith("[inflow rate]"), "inflow rate as the workbench variable", 10)
    a11y.wait_for(lambda: buttons_whole(panel), "Select and As Typed whole before the font change", 10)
    t.screenshot("control_panel_before_font")
    made = _x_windows(panel.name)

    app.menu("Tools", "Preferences...")
    dialog = app.window("Options")
    dialog.wait(("push button",), where=lambda n: (n.name or "").startswith("Sketch -"),
                what="the sketch font's button").click()
    font = app.window("Font")
    font.button("OK").click()
    app.window_gone(font)
    dialog.button("OK").click()
    app.window_gone(dialog)
    a11y.wait_for(lambda: _x_windows("Control Panel") and _x_windows("Control Panel") != made,
                  "the control panel made anew", 15)
    panel = app.window("Control Panel", timeout=20)
    t.screenshot("control_panel_after_font")
    if not app.main.name.endswith("[inflow rate]"):
        raise a11y.Failure(f"after the font change the title reads {app.main.name!r}")
    a11y.wait_for(lambda: buttons_whole(panel), "Select and As Typed whole after the font change", 10)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
