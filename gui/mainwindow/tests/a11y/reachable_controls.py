"""Controls of the main window, reached as a user reaches them in a pelgor started on a
clean model with a settings file on disk: the analysis tool bar's Units Check (Ctrl+9)
shows its message box and no empty report window, and its Sensitivity to all tool answers;
the sketch tool bar's right-click tool makes a left click on a word open the variable's
options; Output Windows > Show Text Window shows the log file's lines, and its File menu's
Close Window closes it; Escape closes View Defaults, and the Groups dialog after a group's
comment was edited; the control panel tool's drop-down opens the control panel settings.
The AUI tool bars are drawn, not on the accessibility bus: their tools are clicked at
their places in the main window, or by their keys."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import FIELD_ROLES

# Places in the main window, from the top left corner of its frame (title bar included):
# the analysis tool bar's last tool (Sensitivity to all, docked left), the sketch tool bar's
# lock and right-click tools, the arrow of the control panel tool on the simulation tool
# bar, and the production rate's word on the sketch.
SENSITIVITY_TOOL = (18, 467)
LOCK_TOOL = (27, 100)
RIGHT_CLICK_TOOL = (717, 100)
CONTROL_PANEL_ARROW = (1146, 60)
WORD = (307, 451)


def click_in_main(app, place, button=1):
    x, y, _, _ = app.main.extents()
    app.activate(app.main)
    a11y.click_at(x + place[0], y + place[1], button=button)


def answer_box(app, title, words):
    """A message box (on the bus by its kind, TITLE) saying WORDS has opened: OK closes it."""
    box = app.window(title)
    box.wait(("label",), where=lambda n: words in n.name, what=f"a message with {words!r}")
    box.button("OK").click()
    app.window_gone(box)


def log_lines(path):
    """The log file's lines as a text window shows them: its tabs as four blanks."""
    with open(path, encoding="utf-8", errors="replace") as source:
        return [line.rstrip("\n").replace("\t", "    ") for line in source]


def test(t):
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), model)
    app = t.start_pelgor(model, title="model.mdl")

    # Units Check on a clean model: its message box, and no report window behind it
    app.key("ctrl+9", window=app.main)
    box = app.window("Information")
    t.screenshot("units_check")
    if app.find_window("Units Check"):
        raise a11y.Failure("a clean units check opened an empty report window")
    box.button("OK").click()
    app.window_gone(box)
    # Sensitivity to all, with no sensitivity run shown, says so
    click_in_main(app, SENSITIVITY_TOOL)
    answer_box(app, "Information", "sensitivity-to-all")

    # the right-click tool: a left click on a word opens the variable's options
    click_in_main(app, RIGHT_CLICK_TOOL)
    click_in_main(app, WORD)
    options = app.window("Variable options")
    t.screenshot("right_click_tool")
    options.button("Close").click()
    app.window_gone(options)
    click_in_main(app, LOCK_TOOL)

    # the log view shows the log file, and its close item closes it
    app.menu("Output Windows", "Show Text Window")
    log_view = app.window("Log File")
    expected = log_lines(os.path.join(t.home, "pelnil.err"))
    if not expected:
        raise a11y.Failure("pelgor wrote no log")
    text = log_view.wait(FIELD_ROLES, None, "the log view's text")
    a11y.wait_for(lambda: text.text.rstrip("\n").split("\n") == expected,
                  f"the log view to show the log's {len(expected)} lines", 5)
    t.screenshot("log_view")
    app.activate(log_view)
    app.menu("File", "Close Window", window=log_view)
    app.window_gone(log_view)

    app.menu("View", "View Defaults...")
    defaults = app.window("View Defaults")
    app.key("Escape", window=defaults)
    app.window_gone(defaults)

    # a group's comment edited in the Groups dialog, then Escape
    app.menu("Model", "Groups...")
    groups = app.window("Groups")
    groups.row(".model").click()
    groups.button("Edit the group").click()
    editor = app.window("Group")
    editor.field("Comment").set_text("the whole model")
    t.screenshot("group_editor")
    editor.button("OK").click()
    app.window_gone(editor)
    app.key("Escape", window=groups)
    app.window_gone(groups)

    click_in_main(app, CONTROL_PANEL_ARROW)
    app.popup_item("Control Panel Settings...").choose_item()
    settings = app.window("Control Panel Settings")
    t.screenshot("control_panel_settings")
    settings.button("OK").click()
    app.window_gone(settings)

    # the edited group left the model changed: Exit asks, and No ends
    status = app.exit_answering_no()
    if status != 0:
        raise a11y.Failure(f"pelgor ended with status {status}")


if __name__ == "__main__":
    a11y.run(test)
