"""The switch between the two kinds of windows, through the real menu items: with the
classic choice stored, pelgor shows the classic main window (titled by the model and run,
its menus on it, items not built yet greyed, the opened model among the recent ones) and
no toolkit window; Tools > Toolkit Windows there stores the toolkit choice at once, the
next start shows the toolkit window, View > Classic Sketch there flips the model's classic
look, and its Tools > Toolkit Windows leads back. Ctrl+O opens a model in the classic
windows and Ctrl+Q ends them."""
import os
import re
import shutil

import pelgor_a11y as a11y

CLASSIC = "0,1,0,0,"
TOOLKIT = "0,1,1,0,"
CLASSIC_TITLE = re.compile(r"Pelgor \d+\.\d+ - .*model\.mdl \[.*\]")


def box_saying(app, text):
    """The message box whose labels hold TEXT."""
    def lookup():
        for window in app.windows():
            if window.role == "frame":
                continue
            if text in window.said:
                return window
        return None
    return a11y.wait_for(lookup, f"a message box saying {text!r}", 15)


def switch_from_menu(app, text):
    app.menu("Tools", "Toolkit Windows")
    box = box_saying(app, text)
    box.button("OK").click()
    app.window_gone(box)


def stored_choice(t):
    return t.read_settings().get("NewGui", "")


def start_classic(t, model):
    app = t.start_pelgor(model, title="model.mdl")
    if not CLASSIC_TITLE.fullmatch(app.main.name):
        raise a11y.Failure(f"the classic main window is titled {app.main.name!r}")
    frames = [w.name for w in app.windows() if w.role == "frame"]
    if len(frames) != 1:
        raise a11y.Failure(f"the classic start shows the frames {frames!r}")
    return app


def ended(app):
    status = app.wait_exit()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


def quit_by_key(app):
    """Ctrl+Q until pelgor ends: the title names a model before the worker that opens it is
    done, and the key does nothing while that worker runs."""
    for _ in range(5):
        app.key("ctrl+q", window=app.main)
        try:
            status = app.wait_exit(timeout=4)
            break
        except a11y.Failure:
            continue
    else:
        status = app.wait_exit()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)

    t.write_settings({"NewGui": CLASSIC})
    app = start_classic(t, model)
    t.screenshot("classic_main_window")
    app.expect_menu_states([(("File", "New Model..."), True), (("File", "Exit"), True),
                            (("Tools", "Language..."), True), (("Tools", "Toolkit Windows"), True)])
    # the model just opened heads the recent models at the foot of the File menu
    recent = app.open_menu("File", model)
    if not recent.enabled:
        raise a11y.Failure("the recent model's item is disabled")
    t.screenshot("classic_file_menu")
    app.close_menus()
    switch_from_menu(app, "toolkit windows the next time")
    if stored_choice(t) != TOOLKIT:
        raise a11y.Failure(f"after the switch the settings hold NewGui={stored_choice(t)}")
    app.menu("File", "Exit")
    ended(app)
    if stored_choice(t) != TOOLKIT:
        raise a11y.Failure(f"after the exit the settings hold NewGui={stored_choice(t)}")

    app = t.start_pelgor(model, title="model.mdl")
    if CLASSIC_TITLE.fullmatch(app.main.name):
        raise a11y.Failure("the start after the switch shows the classic window again")
    app.open_menu("Model", "Settings...")  # a menu of the toolkit window only
    app.close_menus()
    t.screenshot("toolkit_main_window")
    # View > Classic Sketch flips the model's own flag, and its tick follows
    before = app.open_menu("View", "Classic Sketch").checked
    app.close_menus()
    app.menu("View", "Classic Sketch")
    after = app.open_menu("View", "Classic Sketch").checked
    app.close_menus()
    if after == before:
        raise a11y.Failure(f"View > Classic Sketch stays {'ticked' if after else 'unticked'}")
    t.screenshot("toolkit_classic_sketch" if after else "toolkit_new_sketch")
    switch_from_menu(app, "classic windows the next time")
    app.menu("File", "Exit")
    ended(app)
    if stored_choice(t) != CLASSIC:
        raise a11y.Failure(f"after switching back the settings hold NewGui={stored_choice(t)}")

    # the File menu's keys: Ctrl+O asks for a model, which then opens in the classic windows
    second = os.path.join(t.work, "second.mdl")
    shutil.copy(model, second)
    app = start_classic(t, model)
    app.key("ctrl+o", window=app.main)
    chooser = app.window("Open Model")
    app.activate(chooser)
    app.type(second)
    app.key("Return")
    app.window_gone(chooser)
    a11y.wait_for(lambda: "second.mdl" in app.main.name, "the title to name the second model", 15)
    quit_by_key(app)


if __name__ == "__main__":
    a11y.run(test)
