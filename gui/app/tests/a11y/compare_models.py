"""Model > Compare Models... in a fresh pelgor with a settings file on disk, chosen with real
clicks: the chooser shows the model's folder, the other model is chosen in it, and the
listing that opens names the equations that differ, each with its text in both models,
and no equation the two share. The compare only reads the other model: the window still
shows the first one, and Simulate from the menu then runs it, not the other, so the run
holds the values of pelgor-cli's run of the first model."""
import os

import pelgor_a11y as a11y
from simulate_from_menu import copies_for_gui_and_cli, run_and_match_cli

COMPARE_TITLE = "Compare with the Model"


def write_other(source, path):
    """The other model: transfer fraction 0.2 in place of 0.1, everything else the same."""
    with open(source, encoding="utf-8") as text:
        lines = text.read()
    if lines.count("transfer fraction = 0.1") != 1:
        raise a11y.Failure(f"{source} has no one equation 'transfer fraction = 0.1' to change")
    with open(path, "w", encoding="utf-8") as text:
        text.write(lines.replace("transfer fraction = 0.1", "transfer fraction = 0.2"))


def listing_lines(text):
    """The listing's difference lines ("< name..." for the other model, "> name..." for
    this one), their tab made a blank."""
    return [" ".join(line.split()) for line in text.splitlines() if line[:1] in ("<", ">")]


def test(t):
    source = os.path.join(t.testdata, "models", "gui_two_stocks.mdl")
    model, run_file = copies_for_gui_and_cli(t, source)
    other = os.path.join(t.work, "gui", "other.mdl")
    write_other(source, other)

    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="model.mdl")
    title = app.main.name
    app.menu("Model", "Compare Models...")
    chooser = app.window(COMPARE_TITLE)
    app.activate(chooser)
    # the chooser opens in the model's folder, both models listed
    shown = lambda: {cell.text for cell in chooser.find_all(("table cell",)) if cell.text.endswith(".mdl")}
    a11y.wait_for(lambda: shown() >= {"model.mdl", "other.mdl"}, "the model's folder in the chooser", 10)
    t.screenshot("compare_chooser")
    # the name typed into the location field (letters typed into the list would search)
    app.key("ctrl+l", window=chooser)
    field = a11y.wait_for(lambda: chooser.find(("text",), where=lambda n: n.focused),
                          "the chooser's location field", 10)
    field.set_text("other.mdl")
    app.key("Return")
    app.window_gone(chooser)

    # the listing is a text window named after the other model
    listing = app.window(contains="other.mdl", timeout=20)
    text_node = listing.wait(("text",), what="the listing's text")
    a11y.wait_for(lambda: listing_lines(text_node.text), "the listing's difference lines", 10)
    lines = listing_lines(text_node.text)
    print("the listing:\n" + text_node.text)
    expected = ["< transfer fraction = 0.2", "> transfer fraction = 0.1"]
    if lines != expected:
        raise a11y.Failure(f"the listing shows {lines}, not {expected}:\n{text_node.text}")
    if "Equations that differ from " + other not in text_node.text:
        raise a11y.Failure(f"the listing's heading does not name {other}:\n{text_node.text}")
    a11y.wait_for(lambda: not app.find_window(COMPARE_TITLE), "the compare's progress window to close", 10)
    t.screenshot("compare_listing")

    # the window still shows the first model
    if app.main.name != title:
        raise a11y.Failure(f"after the compare the main window is titled {app.main.name!r}, not {title!r}")
    app.activate(app.main)
    app.menu("Simulate", "Simulate...")
    run_and_match_cli(t, app, app.window("Simulate"), run_file)

    # neither the compare nor the run changed the model: File > Exit asks nothing, and the
    # program gives back every window the listing made
    app.exit_cleanly()


if __name__ == "__main__":
    a11y.run(test)
