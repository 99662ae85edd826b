"""The classic equation editor's checks, through its real buttons in a fresh classic pelgor:
new units for a constant and Check Units write them into the model, and the editor says
so (not "No changes to write"), says that a constant takes the units it is given (not that
they cannot be worked out), and leaves its Cancel button usable, now Revert, as the edit is
no longer fresh, and OK ends the editor; a syntax error writes nothing, so the edit is
still fresh and Cancel, usable and still Cancel, ends the editor with the model's equation
as it was. The
saved file has the new units and the unbroken equation. The sketch is drawn: its words
and palette are clicked at the points the fixture places them (zoom 100, not scrolled)."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import BUTTON_ROLES, click_at
from classic_screen import CLASSIC, exit_cleanly, sketch_key, sketch_pane

CAUSE, EFFECT = (150, 400), (450, 400)
PALETTE_ENTRY, EQUATIONS_ENTRY = 64, 9


def saved_equation(model, name):
    with open(model, encoding="utf-8") as f:
        text = f.read().split("\\\\\\---///")[0]
    start = text.index("\n" + name) + 1
    return text[start:text.index("|", start)]


def test(t):
    model = os.path.join(t.work, "checks.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_mouse_e2e.mdl"), model)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="checks.mdl")
    x0, y0, _, _ = sketch_pane(app).extents()

    def edit(word, name):
        click_at(x0 + 2 + EQUATIONS_ENTRY * PALETTE_ENTRY + PALETTE_ENTRY // 2, y0 - 14)
        click_at(x0 + word[0], y0 + word[1])
        return app.window(contains=name)

    def cancel_button(editor, name):
        button = editor.wait(BUTTON_ROLES, where=lambda n: n.name in ("Cancel", "Revert"),
                             what="the Cancel button")
        a11y.wait_for(lambda: button.name == name, f"the Cancel button to read {name}", 10)
        if not button.enabled:
            raise a11y.Failure(f"the Cancel button ({button.name}) is greyed")
        return button

    # a constant given new units: Check Units writes them, says so, and Cancel stays usable
    editor = edit(CAUSE, "cause")
    messages = editor.field("Messages")
    editor.field("Units").set_text("widgets")
    editor.button("Check Units").click()
    told = a11y.wait_for(lambda: messages.text, "the units check's message", 10)
    t.screenshot("classic_units_checked")
    if "cannot be worked out" in told or "constant" not in told:
        raise a11y.Failure(f"the units check of a constant says {told!r}")
    editor.label("Written to the model")
    if editor.find(("label",), name="No changes to write") is not None:
        raise a11y.Failure("the status says there are no changes to write after the units were written")
    cancel_button(editor, "Revert")
    editor.button("OK").click()
    app.window_gone(editor)

    # a syntax error: the editor stays and the model keeps its equation, so Cancel ends it
    editor = edit(EFFECT, "effect")
    messages = editor.field("Messages")
    before = messages.text
    editor.field("=").set_text("cause * (")
    editor.button("OK").click()
    a11y.wait_for(lambda: messages.text and messages.text != before, "the syntax error's message", 10)
    t.screenshot("classic_syntax_error")
    cancel_button(editor, "Cancel").click()
    app.window_gone(editor)

    sketch_key(app, "ctrl+s")
    a11y.wait_for(lambda: "widgets" in saved_equation(model, "cause"), "Ctrl+S to write the constant's units", 15)
    effect = saved_equation(model, "effect")
    if "cause * 2" not in effect or "(" in effect.split("~")[0]:
        raise a11y.Failure(f"the saved effect is {effect!r}")
    t.run_cli("check", model)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
