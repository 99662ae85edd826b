"""The classic equation editor reached with the Equations tool, in a model that also holds
a WITH LOOKUP variable, whose lookup no OK takes for an unknown name: a new auxiliary drawn
with the Variable tool, then clicked with the Equations tool, opens the editor on it, and
Escape in the equation box ends it; a broken equation stays out of the model and its
message shows in the editor's list; the fixed equation with its units is written by OK,
Ctrl+S saves and the command-line check passes; an existing variable, whose Group is empty
(not the file's name), edited so that its causes change is told so in an Information box,
its OK still reading OK, and keeps its place in the saved file. An OK that changes an
equation is one undo step: after a new word is undone, such an OK leaves no redo of the
word, and Ctrl+Z gives the equation back. The editor's window made larger by the window
manager gives its equation box and messages the room gained, made smaller than its least
size it comes back to that size, and Help hands the page on the kinds of variable below
the documentation address to the desktop's opener. The sketch and its palette are drawn,
not on the accessibility bus: they are clicked at the points the fixture places them (zoom
100, not scrolled)."""
import os
import shutil
import subprocess

import pelgor_a11y as a11y
from a11y_app import _x_windows
from a11y_nodes import BUTTON_ROLES, click_at
from classic_menu_commands import fake_opener
from classic_screen import CLASSIC, exit_cleanly, save_with_keys, sketch_key, sketch_pane

NEW_VARIABLE = (300, 300)
SPARE_WORD = (600, 300)
EFFECT = (450, 400)
WITH_LOOKUP = "crowding = WITH LOOKUP(Stock, ((0,1),(10,0)))\n\t~\tDmnl\n\t~\t\t|\n\n"
PALETTE_ENTRY = 64  # the width of a palette entry, as the palette draws it
VARIABLE_ENTRY, EQUATIONS_ENTRY = 2, 9
ADDRESS = "https://docs.example/pelgor"


def place_window(window, *geometry):
    """Asks the window manager to put WINDOW at x, y and give it width, height (its frame
    not counted), or only the size."""
    xid = a11y.wait_for(lambda: (_x_windows(window.name) or [None])[0], f"{window!r} to be mapped", 10)
    command = ["windowmove", "--sync", xid, *map(str, geometry[:2])] if len(geometry) == 4 else []
    for step in (command, ["windowsize", "--sync", xid, *map(str, geometry[-2:])]):
        if step:
            subprocess.run(["xdotool", *step], capture_output=True, timeout=10)


def no_unknown_lookup(app):
    """Fails when an error box is up: none belongs to these OKs (the lookup of a WITH LOOKUP
    was said to be no variable of the model)."""
    box = app.find_window("Error")
    if box is not None:
        raise a11y.Failure("an OK showed an error box: " + box.dump())


def ok_button(editor):
    """The editor's OK button, which reads OK: nothing has failed."""
    button = editor.wait(BUTTON_ROLES, where=lambda n: n.name.lower() in ("ok", "ok anyway"), what="the OK button")
    if button.name != "OK":
        raise a11y.Failure(f"the OK button of a valid equation reads {button.name!r}")
    return button


def test(t):
    model = os.path.join(t.work, "equations.mdl")
    with open(os.path.join(t.testdata, "models", "classic_mouse_e2e.mdl"), encoding="utf-8") as fixture:
        text = fixture.read()
    with open(model, "w", encoding="utf-8") as out:
        out.write(text.replace("{UTF-8}\n", "{UTF-8}\n" + WITH_LOOKUP, 1))
    opened = fake_opener(t)
    t.write_settings(dict(CLASSIC, DocumentationAddress=ADDRESS))
    app = t.start_pelgor(model, title="equations.mdl")
    x0, y0, _, _ = sketch_pane(app).extents()

    def palette(entry):
        click_at(x0 + 2 + entry * PALETTE_ENTRY + PALETTE_ENTRY // 2, y0 - 14)

    # a new auxiliary, named in the box the Variable tool opens
    palette(VARIABLE_ENTRY)
    click_at(x0 + NEW_VARIABLE[0], y0 + NEW_VARIABLE[1])
    t.screenshot("classic_equations_name_box")
    app.type("growth")
    app.key("Return")

    # the Equations tool on it opens the editor, the caret in the equation box
    palette(EQUATIONS_ENTRY)
    click_at(x0 + NEW_VARIABLE[0], y0 + NEW_VARIABLE[1])
    editor = app.window(contains="growth")
    t.screenshot("classic_equation_editor_open")
    # every control of the editor fits its place: the toolkit does not complain of one
    squeezed = app.output_lines("Gtk-CRITICAL")
    if squeezed:
        raise a11y.Failure(f"the editor's opening made the toolkit complain: {squeezed[:3]}")

    # Escape with the caret in the equation box ends the editor; the tool opens it again
    app.key("Escape")
    app.window_gone(editor)
    palette(EQUATIONS_ENTRY)
    click_at(x0 + NEW_VARIABLE[0], y0 + NEW_VARIABLE[1])
    editor = app.window(contains="growth")

    # a broken equation: OK keeps the editor open and the list shows why
    messages = editor.field("Messages")
    before = messages.text
    app.type("Stock * (")
    editor.button("OK").click()
    a11y.wait_for(lambda: no_unknown_lookup(app) or (messages.text and messages.text != before),
                  "the parse error's message in the editor's list", 10)
    t.screenshot("classic_equation_editor_error")
    if app.find_window(contains="growth") is None:
        raise a11y.Failure("the editor closed on a broken equation")
    no_unknown_lookup(app)
    if "not a variable" in messages.text:
        raise a11y.Failure(f"the editor's list names the WITH LOOKUP's lookup: {messages.text!r}")

    # the equation mended in its box (named by the "=" beside it), with units: OK writes it
    editor.field("=").set_text("Stock * 0.1")
    editor.field("Units").set_text("widgets/Month")
    editor.button("OK").click()

    # a change of the variables the equation uses may be shown once first, as news: the
    # next OK, still called OK, accepts it
    def closed_or_told():
        no_unknown_lookup(app)
        told = app.find_window("Information")
        if told is not None:
            return told
        return "closed" if app.find_window(contains="growth") is None else None

    told = a11y.wait_for(closed_or_told, "OK to close the editor or show the change of causes", 10)
    if told != "closed":
        told.button("OK").click()
        app.window_gone(told)
        # the editor stays in front of the model window while it asks
        still = a11y.wait_for(lambda: app.find_window(contains="growth"),
                              "the editor still shown after the change of causes", 10)
        if still is not None:
            ok_button(still).click()
    app.window_gone(editor)
    no_unknown_lookup(app)

    sketch_key(app, "ctrl+s")

    def saved():
        with open(model, encoding="utf-8") as f:
            text = f.read()
        return text if "growth" in text and "Stock * 0.1" in text else None

    try:
        text = a11y.wait_for(saved, "Ctrl+S to write the new equation", 15)
    except a11y.Failure:
        with open(model, encoding="utf-8") as f:
            print("the model file holds:", f.read().split("\\\\\\---///")[0])
        raise
    equation = text[text.index("growth"):]
    equation = equation[:equation.index("|")]
    if "widgets/Month" not in equation:
        raise a11y.Failure(f"the saved equation holds no units: {equation!r}")
    t.run_cli("check", model)

    # an existing variable whose causes change: the first OK parses it into the model and
    # shows the change; the saved file keeps the model's order
    palette(EQUATIONS_ENTRY)
    click_at(x0 + EFFECT[0], y0 + EFFECT[1])
    editor = app.window(contains="effect")
    if editor.field("Group").text:
        raise a11y.Failure(f"the Group of a variable in no group shows {editor.field('Group').text!r}")
    editor.field("=").set_text("Stock * 2")
    editor.button("OK").click()
    told = app.window("Information")
    t.screenshot("classic_equation_editor_causes_changed")
    told.button("OK").click()
    app.window_gone(told)
    ok_button(editor)
    said = app.output_lines("ERROR")
    if said:
        raise a11y.Failure(f"the change of causes went to the error output as an error: {said}")
    # Cancel reads Revert now: the close box loads the variable back from the model and OK
    # ends the edit
    app.key("alt+F4", window=editor)
    editor = a11y.wait_for(lambda: app.find_window(contains="effect"), "the editor still shown after its close box", 10)
    editor.wait(BUTTON_ROLES, where=lambda n: n.name.lower() in ("ok", "ok anyway"), what="the OK button").click()
    app.window_gone(editor)
    sketch_key(app, "ctrl+s")

    def saved_effect():
        with open(model, encoding="utf-8") as f:
            text = f.read()
        return text if "Stock * 2" in text else None

    text = a11y.wait_for(saved_effect, "Ctrl+S to write the edited effect", 15)
    places = [text.find("\n" + name) for name in ("Stock", "cause", "effect")]
    if -1 in places or places != sorted(places):
        raise a11y.Failure("the edit moved effect in the saved file: " + text.split("\\\\\\---///")[0])

    # an OK that changes an equation is an undo step of its own: a new word undone, then
    # such an OK, leaves the word nothing to redo, and Ctrl+Z gives the equation back
    palette(VARIABLE_ENTRY)
    click_at(x0 + SPARE_WORD[0], y0 + SPARE_WORD[1])
    app.type("spare")
    app.key("Return")
    app.menu("Edit", "Undo")
    app.expect_menu_states([(("Edit", "Redo"), True)])
    palette(EQUATIONS_ENTRY)
    click_at(x0 + EFFECT[0], y0 + EFFECT[1])
    editor = app.window(contains="effect")
    editor.field("=").set_text("Stock * 3")
    editor.button("OK").click()
    app.window_gone(editor)
    app.expect_menu_states([(("Edit", "Redo"), False), (("Edit", "Undo"), True)])
    sketch_key(app, "ctrl+z")
    save_with_keys(app, model)
    with open(model, encoding="utf-8") as f:
        text = f.read()
    if "Stock * 2" not in text or "Stock * 3" in text or "spare" in text:
        raise a11y.Failure("Ctrl+Z after the OK did not give back the equation: " + text.split("\\\\\\---///")[0])

    # the editor made larger: its equation box takes the width and height the window
    # gained, and the messages as much of the width
    palette(EQUATIONS_ENTRY)
    click_at(x0 + EFFECT[0], y0 + EFFECT[1])
    editor = app.window(contains="effect")
    box, messages = editor.field("="), editor.field("Messages")
    _, _, width, height = editor.extents()
    _, _, box_width, box_height = box.extents()
    messages_width = messages.extents()[2]
    place_window(editor, 0, 0, width + 200, height + 120)
    a11y.wait_for(lambda: box.extents()[2] >= box_width + 150 and box.extents()[3] >= box_height + 80,
                  "the equation box to grow with the window", 10)
    t.screenshot("classic_equation_editor_larger")
    gained, stretched = box.extents()[2] - box_width, messages.extents()[2] - messages_width
    if stretched != gained:
        raise a11y.Failure(f"the messages grew by {stretched} pixels, the equation box by {gained}")

    # below its least size it comes back to it: as wide as it opened, every row inside
    # the window, the equation box two lines high at least
    place_window(editor, 200, 150)
    line = editor.field("Variable").extents()[3]

    def least_size():
        ex, ey, ew, eh = editor.extents()
        _, oy, _, oh = editor.button("OK").extents()
        return ew >= width - 10 and oy + oh <= ey + eh and box.extents()[3] >= 2 * line

    a11y.wait_for(least_size, "the editor to come back to its least size", 10)
    t.screenshot("classic_equation_editor_smallest")

    # Help: the page on the kinds of variable at the documentation address
    editor.button("Help").click()
    page = ADDRESS + "/documentation/ref_variable_types.html"
    a11y.wait_for(lambda: os.path.exists(opened) and open(opened, encoding="utf-8").read().strip(),
                  "Help to hand a page to the opener", 10)
    with open(opened, encoding="utf-8") as f:
        if f.read().split() != [page]:
            raise a11y.Failure(f"Help opened {open(opened, encoding='utf-8').read()!r}, not {page}")
    box.focus()
    app.key("Escape")
    app.window_gone(editor)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
