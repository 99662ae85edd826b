"""The classic toolbar's and palettes' pictures and the icon options that size them, in
fresh pelgors: a fresh settings file shows 24-pixel pictures with their labels under them,
on the toolbar, the sketch palette and the analysis palette, and large pictures keep the
run-name field's caption without labels; Tools >
Preferences... changes the icon size, the labels and the older pictures, says that they
show at the next start, and the next start shows them; a font chosen there makes the
control panel anew and keeps its place in the settings, unless the model tests are open,
which is told instead."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_app import _x_windows
from classic_screen import CLASSIC, exit_cleanly, in_front, palette_of, region, sketch_pane

PANEL_PLACE = (300, 160, 782, 907)


def start(t, fixture="gui_two_stocks.mdl", name="model.mdl"):
    model = os.path.join(t.work, name)
    if not os.path.exists(model):
        shutil.copy(os.path.join(t.testdata, "models", fixture), model)
    app = t.start_pelgor(model, title=name)
    in_front(app, name)
    return app


def toolbar_area(app):
    """The toolbar's panel (the parent of the run-name field) and its extents."""
    field = app.main.find(("text",))
    a11y.wait_for(lambda: field.showing, "the run-name field", 20)
    return field, field.parent.extents()


def colours(t, shot, x, y, width, height):
    """How many colours the screenshot SHOT shows in the area."""
    return int(region(t.screenshot(shot), x, y, width, height, "-format", "%k"))


def sketch_palette(app):
    """The sketch palette: the panel standing right above the sketch, and its extents."""
    x0, y0, width, _ = sketch_pane(app).extents()
    for node in app.main.find_all(("panel",)):
        x, y, w, h = node.extents()
        if abs(x - x0) <= 2 and abs(y + h - y0) <= 2 and w >= width - 2:
            return node.extents()
    raise a11y.Failure("no sketch palette above the sketch")


def palettes_show_pictures(t, app, side, height, shot):
    """The sketch palette is HEIGHT high and its Lock entry, the first, shows a picture of
    SIDE pixels in its middle; the analysis palette's first tool shows one too."""
    x, y, width, h = sketch_palette(app)
    if h != height:
        raise a11y.Failure(f"{shot}: the sketch palette is {h} high, not {height}")
    # the palette's entries are 64 wide, from 2 in; the picture 2 below the entry's top
    if colours(t, shot, x + 2 + (64 - side) // 2, y + 4, side, side) < 6:
        raise a11y.Failure(f"{shot}: the sketch palette's Lock entry shows no picture")
    px, py, pw, _ = palette_of(app).extents()
    if colours(t, shot, px + (pw - side) // 2, py + 4, side, side) < 6:
        raise a11y.Failure(f"{shot}: the analysis palette's first tool shows no picture")


def options(app):
    app.menu("Tools", "Preferences...")
    return app.window("Options")


def choose_icons(t, app, steps_down, labels, older):
    """In the options: the icon size STEPS_DOWN items below the one shown, the labels and
    the older pictures as given; OK, and the message that they show at the next start."""
    dialog = options(app)
    size = dialog.choice("24px")
    size.find(("text",)).focus()
    for _ in range(steps_down):
        app.key("Down")
    for name, wanted in (("Labels under the icons", labels), ("The older icons", older)):
        box = dialog.check_box(name)
        if box.checked != wanted:
            box.click()
    t.screenshot(f"options_icons_{steps_down}_{labels}_{older}")
    dialog.button("OK").click()
    # a notice, not an error, whose sentence ends in one period
    told = a11y.wait_for(lambda: app.find_window("Information"), "the message that the icons show at the next start", 15)
    if not told.find(("label",), where=lambda n: (n.name or "").strip().endswith("started again.")):
        raise a11y.Failure(f"the icon message does not end speaking of the next start:\n{told.dump()}")
    told.button("OK").click()
    app.window_gone(told)


def icon_options(t):
    t.write_settings(dict(CLASSIC))
    app = start(t)
    field, (x, y, width, height) = toolbar_area(app)
    # 24-pixel pictures in boxes 1.7 times as high for their labels, 7 more for the frame,
    # and the toolbar's own margins
    if height != int(24 * 1.7) + 7 + 6:
        raise a11y.Failure(f"the toolbar is {height} high, not that of 24-pixel pictures with labels")
    # the New button: its picture above and its label below hold more than the face colour
    if colours(t, "toolbar_pictures", x + 4, y + 3, 30, 24) < 6:
        raise a11y.Failure("the New button shows no picture")
    if colours(t, "toolbar_pictures", x + 4, y + 28, 30, 14) < 3:
        raise a11y.Failure("the New button has no label under its picture")
    # the palettes' buttons: the picture box and 7, and the palette's margins
    palettes_show_pictures(t, app, 24, int(24 * 1.7) + 7 + 4, "palettes_24")
    choose_icons(t, app, 3, labels=False, older=False)
    exit_cleanly(app)

    app = start(t)
    field, (x, y, width, height) = toolbar_area(app)
    if height != 48 + 7 + 6:
        raise a11y.Failure(f"after 48px without labels the toolbar is {height} high")
    # large pictures keep the field's caption without labels: the field stands below it,
    # half a picture down
    fx, fy, fw, fh = field.extents()
    if abs(fy - (y + 2 + 48 // 2)) > 2:
        raise a11y.Failure("the run-name field does not stand below its caption")
    if colours(t, "toolbar_48", fx, y + 4, fw, 20) < 3:
        raise a11y.Failure("the run-name field has no caption above it")
    if colours(t, "toolbar_48", x + 4, y + 4, 48, 48) < 6:
        raise a11y.Failure("the 48-pixel New button shows no picture")
    t.screenshot("toolbar_48")
    palettes_show_pictures(t, app, 48, 48 + 7 + 4, "palettes_48")
    dialog = options(app)
    dialog.check_box("The older icons").click()
    dialog.button("OK").click()
    told = a11y.wait_for(lambda: app.find_window("Information"), "the message about the older icons", 15)
    told.button("OK").click()
    app.window_gone(told)
    exit_cleanly(app)

    app = start(t)
    field, (x, y, width, height) = toolbar_area(app)
    if height != 15 + 7 + 6:
        raise a11y.Failure(f"with the older pictures the toolbar is {height} high, not 28")
    # the older New picture: a white page drawn on the toolbar's face
    if colours(t, "toolbar_classic", x + 5, y + 4, 16, 15) < 3:
        raise a11y.Failure("the older New button shows no picture")
    # the palettes name their tools, in buttons of the older size
    if sketch_palette(app)[3] != 23 + 4:
        raise a11y.Failure(f"with the older pictures the sketch palette is {sketch_palette(app)[3]} high, not 27")
    t.screenshot("palettes_classic")
    exit_cleanly(app)


def font_change(t):
    settings = dict(CLASSIC)
    settings["Control Dlg"] = "1-x=%d,y=%d,w=%d,h=%d" % PANEL_PLACE
    t.write_settings(settings)
    app = start(t, name="font.mdl")
    panel = app.window("Control Panel", timeout=20)
    made = _x_windows(panel.name)
    dialog = options(app)
    dialog.wait(("push button",), where=lambda n: (n.name or "").startswith("Sketch -"),
                what="the sketch font's button").click()
    font = app.window("Font")
    font.button("OK").click()
    app.window_gone(font)
    dialog.button("OK").click()
    app.window_gone(dialog)
    a11y.wait_for(lambda: _x_windows("Control Panel") and _x_windows("Control Panel") != made,
                  "the control panel made anew", 15)
    t.screenshot("control_panel_after_font")
    row = t.read_settings().get("Control Dlg", "")
    if not row.startswith("1-x="):
        raise a11y.Failure(f"the font change left the control panel's row as {row!r}")
    exit_cleanly(app)

    # with the model tests open the windows stay and the user is told why
    app = start(t, fixture="plausor_ranges.mdl", name="tests.mdl")
    app.menu("Simulate", "Plausor...")
    tests = app.window("Plausor")
    tests.button("Test All")
    app.activate(app.main)
    dialog = options(app)
    dialog.wait(("push button",), where=lambda n: (n.name or "").startswith("Sketch -"),
                what="the sketch font's button").click()
    font = app.window("Font")
    font.button("OK").click()
    app.window_gone(font)
    dialog.button("OK").click()
    told = a11y.wait_for(lambda: app.find_window("Error"), "the message that the model tests are open", 15)
    if not told.find(("label",), where=lambda n: "model tests are open" in (n.name or "")):
        raise a11y.Failure("the message does not name the open model tests")
    t.screenshot("fonts_with_tests_open")
    told.button("OK").click()
    app.window_gone(told)
    if not tests.showing:
        raise a11y.Failure("the model tests closed")
    exit_cleanly(app)


def test(t):
    icon_options(t)
    font_change(t)


if __name__ == "__main__":
    a11y.run(test)
