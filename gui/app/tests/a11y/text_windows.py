"""Text output windows, in a fresh pelgor with its settings file on disk: Document and the
Loops of two variables open side by side inside the sketch, none over another (before,
each opened 800 pixels square at the drawing's corner, one title bar below the last), and
none over the drawing, which stays in sight beside them (before, the three covered the
whole sketch); a line longer than its window shows a lasting scroll bar under it. The
model's keys work with a text window in front: Ctrl+O opens a model and Ctrl+S saves the
model (before, Ctrl+O did nothing and Ctrl+S offered to save the text), whose own save is
on its File menu, where a name typed and Return save the text. The next model's text windows open so too when the windows of the
model before were closed with it: after a model without a drawing, whose message window
stood 800 pixels high, the Document and Loops of the inventory model opened again at that
height, which the room beside its drawing does not hold, over the drawing and over each
other."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import move_pointer
from open_cut_short import CUT as CUT_SHORT  # its opening warnings fill a message window on an empty sketch
from output_windows import click_word, expect_in_sketch_and_apart, find_variable, overlap, sketch, tool_window
from save_choosers_return import type_and_return
from screen_pixels import pixels

INVENTORY = (400, 200)  # the fixture's word at its sketch position
DRAWING = (120, 68, 690, 341)  # left, top, right and bottom of the fixture's objects on the sketch
DOCUMENT_KEY, LOOPS_KEY = "ctrl+7", "ctrl+6"    # the seventh and sixth analysis tools
LONG = "and a very long comment that goes on " * 8


def open_through_chooser(app, path, title, window=None):
    """Ctrl+O (in WINDOW, else the main window), PATH typed and Return; the wait for the
    main window's title to name TITLE."""
    app.key("ctrl+o", window=window or app.main)
    app.window("Open a model", timeout=20)
    app.key("ctrl+l")
    app.type(path)
    app.key("Return")
    a11y.wait_for(lambda: app.main.name.endswith(title), f"the model {title} to open", 30)


def expect_beside_drawing(app, windows):
    """WINDOWS lie whole inside the sketch, none over another and none over the drawing."""
    expect_in_sketch_and_apart(app, windows, whole=True)
    sx, sy, _, _ = sketch(app).extents()
    drawing = (sx + DRAWING[0], sy + DRAWING[1], DRAWING[2] - DRAWING[0], DRAWING[3] - DRAWING[1])
    for window in windows:
        if overlap(window.extents(), drawing):
            raise a11y.Failure(f"{window.name} opened at {window.extents()}, over the drawing at {drawing}")


def inventory_after_cut_short(t, app, model, cut, shot):
    """The model without a drawing open, its message window showing its warnings: the
    inventory model opened, and its Document and Loops beside its drawing."""
    app.window(contains="Messages: cut_short.mdl", timeout=20)
    open_through_chooser(app, model, "inventory.mdl")
    click_word(app, INVENTORY)
    document = tool_window(app, DOCUMENT_KEY, "Document")
    loops = tool_window(app, LOOPS_KEY, "Inventory : Loops")
    t.screenshot(shot)
    expect_beside_drawing(app, (document, loops))


def after_another_model(t, app, model):
    """The text windows of the inventory model after those of a model without a drawing:
    in the same pelgor, whose last text window closed at the far right of the sketch
    (before, the Loops then opened over the Document), and in a fresh one, whose message
    window stood as high as the sketch (before, both opened that high, over the drawing)."""
    cut = os.path.join(t.work, "cut_short.mdl")
    with open(cut, "w", encoding="utf-8") as out:
        out.write(CUT_SHORT)
    open_through_chooser(app, cut, "cut_short.mdl")
    inventory_after_cut_short(t, app, model, cut, "text_windows_next_model")
    app.exit_answering_no()
    app = t.start_pelgor(cut, title="cut_short.mdl")
    inventory_after_cut_short(t, app, model, cut, "text_windows_after_first_model")


def test(t):
    model = os.path.join(t.work, "inventory.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), model)
    with open(model, encoding="utf-8") as text:
        lines = text.read().replace("The widgets on hand.", "The widgets on hand, " + LONG + "to the end.")
    with open(model, "w", encoding="utf-8") as text:
        text.write(lines)
    app = t.start_pelgor(model, title="inventory.mdl")
    click_word(app, INVENTORY)
    document = tool_window(app, DOCUMENT_KEY, "Document")
    loops = tool_window(app, LOOPS_KEY, "Inventory : Loops")
    find_variable(app, "shipments")
    more_loops = tool_window(app, LOOPS_KEY, "shipments : Loops")
    t.screenshot("three_text_windows")
    expect_beside_drawing(app, (document, loops, more_loops))

    # the model's keys from the Document in front: Ctrl+O asks for a model, Ctrl+S saves it
    app.key("ctrl+o", window=document)
    chooser = app.window("Open a model", timeout=20)
    app.key("Escape")
    app.window_gone(chooser)
    before = os.stat(model).st_mtime_ns
    os.utime(model, ns=(before - 10**9, before - 10**9))
    app.key("ctrl+s", window=document)
    a11y.wait_for(lambda: os.stat(model).st_mtime_ns >= before, "Ctrl+S in the Document to save the model", 20)
    if app.find_window("Save the text to a file") is not None:
        raise a11y.Failure("Ctrl+S in the Document offered to save the text")
    # the text's own save is on its File menu, without the model's key; a name typed and
    # Return save it (before, Return did nothing there)
    app.menu("File", "Save Text...", window=document)
    saved = os.path.join(t.work, "document.txt")
    type_and_return(app, "Save the text to a file", "document.txt", saved)
    with open(saved, encoding="utf-8") as source:
        if "Inventory" not in source.read():
            raise a11y.Failure("the Document's text was not saved")

    # the Document's long comment line: a bar under the text, drawn without the pointer
    text = document.wait(("text",), what="the Document's text")
    tx, ty, tw, th = text.extents()
    sx, sy, sw, sh = sketch(app).extents()
    move_pointer(sx + sw - 20, sy + sh - 20)  # away: the bar must show without the pointer
    shot = t.screenshot("document_bar")
    # the bar stands right under the text view, its slider grey
    strip = pixels(shot, tx + 4, ty + th - 4, tw // 3, 16)
    if sum(1 for row in strip for p in row if max(p) < 200) < 40:
        raise a11y.Failure(f"no scroll bar shows under the Document's long line (text at {(tx, ty, tw, th)})")

    after_another_model(t, app, model)


if __name__ == "__main__":
    a11y.run(test)
