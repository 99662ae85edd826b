"""Model > Check Model checks the text the user sees, in a fresh pelgor with a settings file
on disk: k's equation in the open equation editor typed as "k * * 2", which the editor
refuses (Escape leaves it open with its text), then Check Model chosen from the menu: a box
says that the editor holds an edit of k that is not in the model, with the parser's reason,
in place of "The model has no errors.", and the model file keeps k = 1."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import click_at

K_WORD = (150, 300)  # k's word on the calibration model's sketch


def open_editor(app, origin):
    for attempt in range(3):
        app.key("Escape", "T", window=app.main)
        click_at(origin[0] + K_WORD[0], origin[1] + K_WORD[1])
        try:
            return app.window("Equation Editor", timeout=3)
        except a11y.Failure:
            if attempt == 2:
                raise
    return None


def test(t):
    model = os.path.join(t.work, "calibration.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_calibration.mdl"), model)
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="calibration.mdl")
    sx, sy, _, _ = app.main.find(["scroll pane"]).extents()
    editor = open_editor(app, (sx, sy + 3))
    app.activate(editor)
    # the equation text is drawn: typed into where it stands, below the page's tools
    left, top, width, height = editor.extents()
    click_at(left + width // 2, top + height * 3 // 4)
    app.key("ctrl+a")
    app.type("k * * 2")
    app.key("Escape")  # refused: the editor stays with the text
    if not app.find_window("Equation Editor"):
        raise a11y.Failure("the editor closed on a refused edit")

    app.menu("Model", "Check Model")
    box = a11y.wait_for(lambda: next((w for w in app.windows() if w.find(("push button",), "OK") and
                                      w.name not in ("Equation Editor",) and not w.name.startswith("Pelgor")), None),
                        "the check's message box", 20)
    said = box.said
    t.screenshot("check_with_open_edit")
    if "The equation editor holds an edit of k that is not in the model" not in said or "no errors" in said:
        raise a11y.Failure(f"Check Model says {said!r}")
    box.button("OK").click()
    app.window_gone(box)
    with open(model, encoding="utf-8") as source:
        if "k = 1\n" not in source.read():
            raise a11y.Failure("the model file changed")
    app.kill()


if __name__ == "__main__":
    a11y.run(test)
