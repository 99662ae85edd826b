"""The autosave question of a model without a file, in a fresh pelgor with a settings file
on disk: a new model with a constant typed in and no file yet, its equation editor open and
in front (a floating pane, not the main window); after a minute the question ("The model
has changes and no file yet. Save it now?") comes as a bar under the sketch,
not as a box: the editor stays in front, and the keys typed go on into it. No takes the bar
away. (Before, a box came unannounced in front of the editor and took the next clicks and
keys.) The screenshot is autosave_bar.png."""
import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer, run_xdotool
from model_steps import draw_constant, sketch_centre


def active_window_name():
    return run_xdotool("getactivewindow", "getwindowname").strip()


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

    # the question comes after ten ticks of six seconds
    bar = a11y.wait_for(lambda: app.main.find(("info bar",)), "the autosave question's bar", 150)
    said = bar.said
    if "no file yet. Save it now?" not in said:
        raise a11y.Failure(f"the bar says {said!r}")
    t.screenshot("autosave_bar")
    if app.find_window("Question"):
        raise a11y.Failure("the autosave asked in a box")
    if active_window_name() != "Equation Editor":
        raise a11y.Failure(f"the question took the editor's place in front: {active_window_name()!r} is")
    # keys go on into the editor: the equation typed on marks nothing else
    app.type("2")
    if active_window_name() != "Equation Editor":
        raise a11y.Failure("a key typed into the editor went elsewhere")
    # the floating editor may lie over the bar's end: moved aside, as a user would
    run_xdotool("windowmove", run_xdotool("search", "--onlyvisible", "--name", "^Equation Editor$").split()[0],
                "100", "150")
    a11y.wait_for(lambda: editor.extents()[1] < 300, "the editor to move aside", 10)
    bar.button("No").click()
    a11y.wait_for(lambda: app.main.find(("info bar",)) is None, "the bar to go", 10)
    if not app.find_window("Equation Editor"):
        raise a11y.Failure("the editor went with the question")
    app.exit_answering_no()


if __name__ == "__main__":
    a11y.run(test)
