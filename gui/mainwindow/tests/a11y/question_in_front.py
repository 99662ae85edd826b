"""A question opens in front of every window of the program and centred on the window in
front, in a fresh pelgor with a settings file on disk: a new model with a constant typed in
and no file yet, its equation editor open and in front (a floating pane, not the main
window), and the autosave question that comes after a minute ("The model has changes and
no file yet. Save it now?") opens above the editor in the window stack, centred on the
editor. No answers it and the editor is still there to type in. The screenshot is
question_in_front.png."""
import subprocess

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer
from model_steps import draw_constant, sketch_centre


def x_window(title):
    """The X window id of the one visible window so titled."""
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], capture_output=True,
                           text=True).stdout.split()
    if len(found) != 1:
        raise a11y.Failure(f"{len(found)} windows titled {title!r}")
    return int(found[0])


def stacking():
    """The window manager's stack of windows, bottom first."""
    text = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"], capture_output=True, text=True).stdout
    return [int(part.strip(), 16) for part in text.split("#", 1)[1].split(",")]


def centre(extents):
    left, top, width, height = extents
    return left + width / 2, top + height / 2


def test(t):
    app = t.start_pelgor("-N", settings={"DarkMode": "0"})
    app.menu("File", "New Model...")
    dialog = app.window("Model Settings")
    dialog.button("OK").click()
    app.window_gone(dialog)
    draw_constant(app, "a", "1")
    x, y = sketch_centre(app)
    app.key("Escape", "T", window=app.main)
    click_at(x, y)
    editor = app.window("Equation Editor")
    app.activate(editor)
    move_pointer(*centre(editor.extents()))

    # the autosave question comes after ten ticks of six seconds
    question = a11y.wait_for(lambda: app.find_window("Question"), "the autosave question", 150)
    said = " ".join(label.name for label in question.find_all(("label",)))
    if "no file yet. Save it now?" not in said:
        raise a11y.Failure(f"the question says {said!r}")
    t.screenshot("question_in_front")
    stack = stacking()
    box, pane = x_window("Save changes"), x_window("Equation Editor")
    if stack.index(box) < stack.index(pane):
        raise a11y.Failure("the question opened under the equation editor")
    (qx, qy), (ex, ey) = centre(question.extents()), centre(editor.extents())
    if abs(qx - ex) > 30 or abs(qy - ey) > 30:
        raise a11y.Failure(f"the question is centred at {(qx, qy)}, the editor in front at {(ex, ey)}")
    question.button("No").click()
    app.window_gone(question)
    if not app.find_window("Equation Editor"):
        raise a11y.Failure("the editor went with the question")
    app.exit_answering_no()


if __name__ == "__main__":
    a11y.run(test)
