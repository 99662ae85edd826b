"""The classic custom-graphs page's Show and Delete, reached from Output Windows > Control
Panel > Custom Graphs over the two-stock model with a run on disk: a graph made there is
shown in a graph window under its title, shown again after that window was closed, and
deleted after Yes to the question, when the page lists it no more."""
import pelgor_a11y as a11y
from classic_screen import close_control_panel, exit_cleanly, start_on_two_stocks, window_listed

TITLE = "Water levels"


def page(app):
    """The control panel on its custom-graphs page, brought forward through its menu."""
    app.menu("Output Windows", "Control Panel")
    panel = app.window("Control Panel")
    panel.tab("Custom Graphs").click()
    return panel


def show_and_close(t, app, shot):
    """Show with the graph chosen opens its window; Ctrl+W on it closes it, and then no
    window of its title is left (a second one would stay listed)."""
    panel = page(app)
    panel.row("basin").click()
    panel.button("Show").click()
    a11y.wait_for(lambda: window_listed(app, TITLE), f"a graph window titled {TITLE!r}", 15)
    t.screenshot(shot)
    app.menu("Window", TITLE)
    app.key("ctrl+w")
    a11y.wait_for(lambda: not window_listed(app, TITLE), "the graph window to close", 10)


def test(t):
    _, app = start_on_two_stocks(t, runs=("base",))

    panel = page(app)
    panel.button("New").click()
    editor = app.window("Custom Graph")
    editor.field("Name").set_text("basin")
    editor.field("Title").set_text(TITLE)
    editor.field("Variable").set_text("Water in Basin")
    # the run by name, so that no display run needs loading first
    editor.field("Dataset").set_text("base")
    editor.button("OK").click()
    app.window_gone(editor)

    show_and_close(t, app, "classic_custom_graph_shown")
    # closed, the graph is forgotten by its definition: Show makes a new one
    show_and_close(t, app, "classic_custom_graph_shown_again")

    panel = page(app)
    panel.row("basin").click()
    panel.button("Delete").click()
    question = app.window("Question")
    question.button("Yes").click()
    app.window_gone(question)
    a11y.wait_for(lambda: not panel.find_all(("list item", "table cell"), "basin"), "the page to list basin no more", 10)
    t.screenshot("classic_custom_graph_deleted")
    close_control_panel(panel)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
