"""The seven pages of the classic model settings (Tools > Model Settings...) in a fresh
pelgor: each page's controls are worked as a user works them, OK and Ctrl+S write them into
the model file, and pelgor-cli still checks the model; Info counts the model's variables as
its modeller does (the time settings not among them), and Sketch shows the two flags the
program keeps for the file greyed; a binary model's two password fields
must agree before the page may be left, then the password is stored (shown masked) and two
emptied fields remove it; while the set-up mode is on, the dialog opens on Info and refuses
the Time Bounds page."""
import os
import shutil
import time

import pelgor_a11y as a11y
from classic_screen import CLASSIC, exit_cleanly, in_front
from classic_toolbar import Toolbar

PAGES = ("Time Bounds", "Info", "Sketch", "Units", "File Aliases", "Reference Modes", "File Format")


def settings_lines(path):
    with open(path, encoding="utf-8", errors="replace") as model:
        return model.read().splitlines()


def open_settings(app):
    app.menu("Tools", "Model Settings...")
    return app.window("Model Settings")


def edit_every_page(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_dialogs.mdl"), model)
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor(model, title="model.mdl")
    in_front(app, "model.mdl")
    dialog = open_settings(app)
    for name in PAGES:
        dialog.tab(name)

    dialog.field("Active initial, absolute tolerance").set_text("0.001")
    t.screenshot("page_time_bounds")

    dialog.tab("Info").click()
    # Stock, flow and rate: one level, one auxiliary, one constant
    counts = "1 levels, 1 auxiliaries, 0 data, 0 initial, 1 constants, 0 lookups"
    if not dialog.find(("label",), where=lambda n: counts in (n.name or "")):
        shown = [n.name for n in dialog.find_all(("label",)) if "levels" in (n.name or "")]
        raise a11y.Failure(f"the Info page counts {shown!r}, not {counts!r}")
    dialog.field("Model notes").set_text("Notes typed on the Info page")
    dialog.check_box("Show the notes when the model is opened").click()
    dialog.check_box("Do not warn about unused variables").click()
    if dialog.field("Password").enabled:
        raise a11y.Failure("a model text file offers a password")
    t.screenshot("page_info")

    dialog.tab("Sketch").click()
    lookups = dialog.check_box("Show lookup variables")
    if not lookups.checked:
        raise a11y.Failure("the sketch page hides the lookups of a model that shows them")
    lookups.click()
    kept = [box for box in dialog.find_all(("check box",)) if "no effect here" in (box.name or "")]
    if len(kept) != 2 or any(box.enabled for box in kept):
        raise a11y.Failure(f"the sketch page's kept flags are {[(b.name, b.enabled) for b in kept]!r}, not two greyed")
    t.screenshot("page_sketch")

    dialog.tab("Units").click()
    dialog.field("Equivalent units, separated by commas").set_text("widget,widgets")
    dialog.button("Add").click()
    dialog.row("widget,widgets")
    t.screenshot("page_units")

    dialog.tab("File Aliases").click()
    dialog.field("Name").set_text("prices")
    dialog.field("File").set_text("prices.xlsx")
    dialog.button("Add").click()
    dialog.row("?prices=prices.xlsx")
    t.screenshot("page_file_aliases")

    dialog.tab("Reference Modes").click()
    dialog.button("Write as a Run")
    t.screenshot("page_reference_modes")

    dialog.tab("File Format").click()
    # the classic choice steps to its next item with the arrow key
    order = dialog.choice("Group by group, as read")
    order.find(("text",)).focus()
    app.key("Down")
    a11y.wait_for(lambda: order.name == "Sorted by name within each group", "the equation order to be sorted", 10)
    path = dialog.field("Settings file")
    if path.enabled:
        raise a11y.Failure("the settings-file path is open before its box is checked")
    dialog.check_box("Keep a settings file of the model's own").click()
    a11y.wait_for(lambda: path.enabled, "the box to open the settings-file path", 10)
    path.set_text("model.ini")
    t.screenshot("page_file_format")

    dialog.button("OK").click()
    app.window_gone(dialog)
    before = os.path.getmtime(model)
    time.sleep(1.1)
    app.key("ctrl+s")
    a11y.wait_for(lambda: os.path.getmtime(model) != before, "Ctrl+S to save the model", 15)
    lines = settings_lines(model)
    # line 27 holds the model's option bits: the notes at opening (1) and hidden lookups (4)
    for expected in ("91:0.001", "27:5,", "22:widget,widgets", "30:?prices=prices.xlsx", "93:1", "43:model.ini"):
        if expected not in lines:
            raise a11y.Failure(f"the saved model lacks the settings line {expected!r}")
    if not any("Notes typed on the Info page" in line for line in lines):
        raise a11y.Failure("the saved model lacks the notes")
    t.run_cli("check", model)

    # what was saved is shown again
    dialog = open_settings(app)
    dialog.tab("File Aliases").click()
    dialog.row("?prices=prices.xlsx")
    dialog.button("Cancel").click()
    app.window_gone(dialog)
    exit_cleanly(app)


def passwords_must_agree(t):
    text_model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_dialogs.mdl"), text_model)
    binary = os.path.join(t.work, "binary.ymfx")
    t.run_cli("save", text_model, binary)
    app = t.start_pelgor(binary, title="binary.ymfx")
    in_front(app, "binary.ymfx")
    dialog = open_settings(app)
    dialog.tab("Info").click()
    # a password field shows dots on the bus: the words are typed into it unread
    for name, word in (("Password", "first"), ("Confirm password", "second")):
        field = dialog.field(name)
        field.focus()
        app.type(word)
        a11y.wait_for(lambda: len(field.text) == len(word), f"{word!r} typed into {name}", 10)
    dialog.tab("Sketch").click()
    refusal = a11y.wait_for(lambda: app.find_window("Error"), "the refusal of two different passwords", 15)
    if not refusal.find(("label",), where=lambda n: "differ" in (n.name or "")):
        raise a11y.Failure("the refusal does not say the passwords differ")
    t.screenshot("passwords_differ")
    refusal.button("OK").click()
    app.window_gone(refusal)
    if not dialog.field("Confirm password").showing:
        raise a11y.Failure("the dialog left the Info page with two different passwords")
    again = dialog.field("Confirm password")
    again.focus()
    app.key("ctrl+a")
    app.type("first")
    a11y.wait_for(lambda: len(again.text) == len("first"), "'first' typed again", 10)
    dialog.tab("Sketch").click()
    dialog.check_box("Show lookup variables")
    dialog.button("OK").click()
    app.window_gone(dialog)

    # the password is the model's now: both fields show the mask; emptied, it goes
    dialog = open_settings(app)
    dialog.tab("Info").click()
    for name in ("Password", "Confirm password"):
        field = dialog.field(name)
        a11y.wait_for(lambda: len(field.text) == 4, f"{name} to show the mask of a stored password", 10)
        field.focus()
        app.key("ctrl+a")
        app.key("BackSpace")
        a11y.wait_for(lambda: field.text == "", f"{name} emptied", 10)
    dialog.button("OK").click()
    app.window_gone(dialog)
    dialog = open_settings(app)
    dialog.tab("Info").click()
    if dialog.field("Password").text:
        raise a11y.Failure("two emptied password fields kept the password")
    dialog.button("Cancel").click()
    app.window_gone(dialog)
    status = app.exit_answering_no()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


def time_bounds_locked_in_set_up(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_dialogs.mdl"), model)
    app = t.start_pelgor(model, title="model.mdl")
    in_front(app, "model.mdl")
    bar = Toolbar(t, app)
    bar.click("setup")
    a11y.wait_for(lambda: len(bar.panel.find_all(("text",))) > 1, "the set-up toolbar", 10)
    dialog = open_settings(app)
    dialog.button("Save Data Names...")  # it opens on Info
    dialog.tab("Time Bounds").click()
    refusal = a11y.wait_for(lambda: app.find_window("Error"), "the refusal of the locked time bounds", 15)
    t.screenshot("time_bounds_locked")
    refusal.button("OK").click()
    app.window_gone(refusal)
    dialog.button("Save Data Names...")
    if dialog.find(("text",), where=lambda n: n.name == "FINAL TIME" and n.showing):
        raise a11y.Failure("the locked Time Bounds page was shown")
    dialog.button("Cancel").click()
    app.window_gone(dialog)
    bar.click("setup")
    exit_cleanly(app)


def test(t):
    edit_every_page(t)
    passwords_must_agree(t)
    time_bounds_locked_in_set_up(t)


if __name__ == "__main__":
    a11y.run(test)
