"""What the tests of the classic windows share: the classic windows draw their toolbar,
status line and sketch, so these are found from the accessibles around them, worked with
clicks at computed points and read from screenshot pixels."""
import os
import shutil
import subprocess
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer
from simulate_from_menu import compare_tables

CLASSIC = {"NewGui": "0,1,0,0,"}


def sketch_pane(app):
    """The sketch of the model window in front (a scroll pane on the bus)."""
    return app.main.wait(("scroll pane",), what="the sketch of the model window in front")


_focus_clicks = [0]


def sketch_key(app, key):
    """KEY pressed in the sketch, after a click at an empty place of it (the toolbar's
    fields keep the keys they are given). The place moves from one call to the next, so
    that two calls in a row are no double click (which makes a comment there)."""
    x, y, width, height = sketch_pane(app).extents()
    _focus_clicks[0] += 1
    click_at(x + width - 60 - 30 * (_focus_clicks[0] % 2), y + height - 60)
    app.key(key)


def in_front(app, name):
    """Waits for the main window's title to name the model window NAME in front."""
    a11y.wait_for(lambda: app.main.name.split(" [")[0].endswith(name), f"the title to name {name}", 15)


def save_as_typed(app, path):
    """File > Save As... with PATH typed whole, without its extension, into the chooser and
    Return: waits for the file and for the title to name it."""
    app.menu("File", "Save As...")
    chooser = app.window("Save model as")
    app.activate(chooser)
    app.type(os.path.splitext(path)[0])
    app.key("Return")
    a11y.wait_for(lambda: os.path.exists(path), f"Save As to write {os.path.basename(path)}", 15)
    in_front(app, os.path.basename(path))


def open_model(app, path):
    """Opens the model file at PATH through File > Open Model... in a window of its own:
    the path typed into the chooser's name field, which has the focus, and Return."""
    app.menu("File", "Open Model...")
    chooser = app.window("Open Model")
    app.activate(chooser)
    app.type(path)
    app.key("Return")
    app.window_gone(chooser)


def region(path, x, y, width, height, *operations):
    """ImageMagick's answer for the part of the screenshot PATH at X, Y of WIDTH x HEIGHT
    after OPERATIONS, which end in a -format: "%#" a digest of the pixels; "-fuzz 4%
    -trim" then "%w %h" the size of what differs from the corner's colour."""
    result = subprocess.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage", *operations, "info:"],
                            capture_output=True, text=True, check=True)
    return result.stdout.strip()


def drawn_right_edge(path, x, y, width, height):
    """How far right anything differs from the corner's colour in that part of the
    screenshot PATH: the right edge of what is drawn, 0 for nothing."""
    box = region(path, x, y, width, height, "-fuzz", "10%", "-format", "%@")
    size, _, offset = box.partition("+")
    drawn_width = int(size.split("x")[0])
    return int(offset.split("+")[0]) + drawn_width if drawn_width > 1 else 0


def text_read_whole(path, x, y, width, height, room=4):
    """Whether the text drawn in that part of the screenshot PATH ends ROOM pixels clear of
    its right edge: a text cut there runs up to it."""
    return drawn_right_edge(path, x, y, width, height) <= width - room


def write_sheet(t):
    """A small sheet in the test's folder, a row of times and one variable: its path."""
    sheet = os.path.join(t.work, "sheet.tab")
    with open(sheet, "w", encoding="utf-8") as out:
        out.write("Time\t0\t1\t2\nStock\t5\t6\t7\n")
    return sheet


def cancel_import_layout(t, app, sheet, shot):
    """Once an import has begun: chooses SHEET in its file prompt, waits for the engine's
    import layout dialog, takes the screenshot SHOT of it and cancels it; fails when a run
    data file was written all the same."""
    chooser = app.window("Choose the data file to import")
    app.activate(chooser)
    app.type(sheet)
    app.key("Return")
    app.window_gone(chooser)
    layout = app.window("Import Layout")
    layout.button("Load Format...")
    t.screenshot(shot)
    layout.button("Cancel").click()
    app.window_gone(layout)
    expect_no_files(t, ".ydfx")


def expect_no_files(t, *endings):
    """Fails when the test's folder holds a file ending in one of ENDINGS."""
    left = sorted(os.listdir(t.work))
    if any(name.endswith(endings) for name in left):
        raise a11y.Failure(f"a cancelled dialog left a file behind: {left}")


def save_with_keys(app, path):
    """Ctrl+S, then waits until the model file at PATH has been written anew."""
    before = os.path.getmtime(path)
    time.sleep(1.1)  # a save in the same second leaves the time as it was
    app.key("ctrl+s")
    a11y.wait_for(lambda: os.path.getmtime(path) != before, "Ctrl+S to save the model", 15)
    time.sleep(0.5)


def replace_run_file(app):
    """Answers Yes to the question whether to replace the run file, which the live mode's
    first run asks when the run file of an earlier run is there."""
    asked = a11y.wait_for(lambda: app.find_window("Question"), "the question whether to replace the run", 15)
    asked.button("Yes").click()
    app.window_gone(asked)


def start_on_two_stocks(t, runs=()):
    """A fresh classic pelgor on a copy of the two-stock fixture, two_stocks.mdl in the
    test's folder, after the command-line program made the RUNS of it: the model's path
    and the program."""
    model = os.path.join(t.work, "two_stocks.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    for run in runs:
        t.run_cli("run", model, "--run", run)
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor(model, title="two_stocks.mdl")
    in_front(app, "two_stocks.mdl")
    return model, app


def exit_cleanly(app):
    app.exit_cleanly()


def start_with_two_runs(t):
    """A fresh classic pelgor on a copy of the two-stock fixture, with the runs first and
    second made from the toolbar."""
    from classic_toolbar import Toolbar  # it imports this module
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="model.mdl")
    bar = Toolbar(t, app)
    for run in ("first", "second"):
        bar.field.set_text(run)
        bar.click("simulate")
        a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, run + ".ydfx")), f"the run to write {run}.ydfx", 60)
    return app


def start_after_a_run(t, fixture="gui_two_stocks.mdl"):
    """A fresh classic pelgor on model.mdl in the test's folder, a copy of the test model
    FIXTURE unless the test wrote it, after one run from the toolbar: the program, its
    toolbar and the idle toolbar's picture."""
    from classic_toolbar import Toolbar  # it imports this module
    model = os.path.join(t.work, "model.mdl")
    if fixture:
        shutil.copy(os.path.join(t.testdata, "models", fixture), model)
    t.write_settings(CLASSIC)
    app = t.start_pelgor(model, title="model.mdl")
    bar = Toolbar(t, app)
    idle = bar.picture("idle")
    current = os.path.join(t.work, "Current.ydfx")
    bar.click("simulate")
    a11y.wait_for(lambda: os.path.exists(current) and bar.picture("after_run") == idle,
                  "the run to write Current.ydfx", 60)
    return app, bar, idle


STOCK = (300, 220)  # where the fixture places Water in Tank (zoom 100, not scrolled)


def palette_of(app):
    """The analysis palette: the panel standing right of the sketch, at its top."""
    x0, y0, sketch_width, _ = sketch_pane(app).extents()
    for node in app.main.find_all(("panel",)):
        x, y, width, _ = node.extents()
        if abs(x - (x0 + sketch_width)) <= 2 and abs(y - y0) <= 2 and width > 20:
            return node
    raise a11y.Failure("no analysis palette right of the sketch")


def tool_point(app, palette, name):
    """The middle of the palette's button of the tool NAME: the pointer goes down the
    palette until the tooltip names that tool."""
    x, y, width, height = palette.extents()
    for dy in range(4, height, 4):
        move_pointer(x + width // 2, y + dy)
        time.sleep(0.05)
        if palette.description == name:
            # the button's middle: on down to where the tooltip changes
            top = dy
            while dy < height and palette.description == name:
                dy += 2
                move_pointer(x + width // 2, y + dy)
                time.sleep(0.05)
            return x + width // 2, y + (top + dy) // 2
    raise a11y.Failure(f"no tool {name} on the analysis palette")


def window_menu_labels(app):
    """The labels of the Window menu's items."""
    item = app.open_menu("Window", "Bring Forward")
    labels = [child.name for child in item.parent.children()]
    app.close_menus()
    return labels


def window_listed(app, title):
    """Whether the Window menu lists an output window of this title."""
    return title in window_menu_labels(app)


def close_control_panel(panel):
    """Close on the control panel, which hides it."""
    panel.button("Close").click()
    a11y.wait_for(lambda: not panel.on_screen(), "Close to hide the control panel", 10)


def save_in_chooser(app, title, path, written=None):
    """Types the bare name of PATH into the save chooser TITLE (it starts in the model's
    folder, with the name field in the focus; a bare name keeps the path completion's
    pop-up away) and presses Save until the file is there: WRITTEN when the program puts
    an extension on the name."""
    written = written or path
    chooser = app.window(title)
    app.type(os.path.basename(path))
    a11y.wait_for(lambda: chooser.find(("text",), where=lambda n: n.text == os.path.basename(path)) is not None,
                  "the name in the chooser", 10)
    # a click on Save can pass while the chooser still checks the name: click again
    for attempt in range(3):
        chooser.button("Save").click()
        time.sleep(1)
        try:
            a11y.wait_for(lambda: os.path.exists(written), f"the saved {os.path.basename(written)}", 5)
            break
        except a11y.Failure:
            if attempt == 2 or not app.find_window(title):
                raise
    app.window_gone(chooser)
MONTHS = ("Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec")


def start_printing_pelgor(t, *args, title=None):
    """A fresh classic pelgor whose prints go to print.ps in the test's folder."""
    path = os.path.join(t.work, "print.ps")
    t.session.env["PELGOR_PRINT_FILE"] = path
    app = t.start_pelgor(*args, settings=CLASSIC, title=title)
    return app, path


def start_printing_with_run(t, fixture, run="first"):
    """start_printing_pelgor on a copy of the fixture model FIXTURE as model.mdl, with the
    run RUN made from the toolbar."""
    from classic_toolbar import Toolbar  # it imports this module
    model = os.path.join(t.work, "model.mdl")
    shutil.copy(os.path.join(t.testdata, "models", fixture), model)
    app, path = start_printing_pelgor(t, model, title="model.mdl")
    bar = Toolbar(t, app)
    bar.field.set_text(run)
    bar.click("simulate")
    a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, run + ".ydfx")), f"the run to write {run}.ydfx", 60)
    return app, path


def print_to_pages(t, path, name):
    """The pages of the PostScript file at PATH: a list of (PNG path, text) per page, the
    images named NAME_1.png ... in the test's folder (and shown as screenshots)."""
    pdf = os.path.join(t.work, f"{name}.pdf")
    subprocess.run(["ps2pdf", path, pdf], check=True, capture_output=True)
    prefix = os.path.join(t.work, name)
    subprocess.run(["pdftoppm", "-r", "50", "-png", pdf, prefix], check=True, capture_output=True)
    images = sorted(f for f in os.listdir(t.work) if f.startswith(name + "-") and f.endswith(".png"))
    pages = []
    for number, image in enumerate(images, 1):
        text = subprocess.run(["pdftotext", "-layout", "-f", str(number), "-l", str(number), pdf, "-"],
                              check=True, capture_output=True, text=True).stdout
        pages.append((os.path.join(t.work, image), text))
    return pages


def print_active_window(t, app, path, name, ok=True):
    """File > Print of the window in front, OK in the print set-up dialog, and the pages
    once the file is complete (see print_to_pages)."""
    if os.path.exists(path):
        os.remove(path)
    item = app.open_menu("File", "Print...")
    if not item.enabled:
        raise a11y.Failure("File > Print is greyed")
    item.click()
    setup = app.window("Print Setup")
    t.screenshot(f"{name}_setup")
    setup.button("OK" if ok else "Cancel").click()
    app.window_gone(setup)
    if not ok:
        return []
    return wait_printed(t, path, name)


def wait_printed(t, path, name):
    """The pages of the print file at PATH once it is complete (see print_to_pages)."""
    # the document is complete once its last page is out and the file stays as it is
    sizes = []

    def written():
        if not os.path.exists(path):
            return False
        with open(path, "rb") as ps:
            content = ps.read()
        sizes.append(len(content))
        return content.rstrip().endswith(b"showpage") and len(sizes) > 2 and sizes[-1] == sizes[-3]
    a11y.wait_for(written, "the print file to be written", 20)
    return print_to_pages(t, path, name)


def dark_pixels(image, left, top, width, height):
    """How many pixels of the part of IMAGE are far from white."""
    out = subprocess.run(["convert", image, "-crop", f"{width}x{height}+{left}+{top}", "+repage", "-colorspace",
                          "gray", "-threshold", "60%", "-negate", "-format", "%[fx:mean*w*h]", "info:"],
                         capture_output=True, text=True, check=True).stdout
    return float(out or 0)

def check_printed_page(t, pages, shot, words):
    """Fails unless PAGES (from print_active_window) is one page that shows each of WORDS,
    "Page 1", a date and something drawn between its margins; the page image is kept as
    the screenshot SHOT."""
    if len(pages) != 1:
        raise a11y.Failure(f"{shot}: printed on {len(pages)} pages, not one")
    image, text = pages[0]
    os.makedirs(t.shots, exist_ok=True)
    shutil.copy(image, os.path.join(t.shots, shot + ".png"))
    found = " ".join(text.split())
    for expected in (*words, "Page 1"):
        if expected not in found:
            raise a11y.Failure(f"{shot}: the printed page lacks {expected!r}: {found!r}")
    if not any(month in found for month in MONTHS) or not ("AM" in found or "PM" in found):
        raise a11y.Failure(f"{shot}: the printed page shows no date: {found!r}")
    size = subprocess.run(["identify", "-format", "%w %h", image], capture_output=True, text=True,
                          check=True).stdout.split()
    width, height = int(size[0]), int(size[1])
    if dark_pixels(image, width // 8, height // 8, width * 3 // 4, height * 3 // 4) < 50:
        raise a11y.Failure(f"{shot}: the printed page shows nothing between its margins")


def model_and_cli_copy(t, fixture, *changes):
    """Copies the test model FIXTURE to model.mdl in the test's folder and writes
    cli/model.mdl beside it with each (old, new) text of CHANGES replaced: the model
    pelgor-cli runs with the values the test sets in the window. The copy's path."""
    model = os.path.join(t.work, "model.mdl")
    source = os.path.join(t.testdata, "models", fixture)
    shutil.copy(source, model)
    os.makedirs(os.path.join(t.work, "cli"))
    with open(source, encoding="utf-8") as text:
        changed = text.read()
    for old, new in changes:
        changed = changed.replace(old, new)
    with open(os.path.join(t.work, "cli", "model.mdl"), "w", encoding="utf-8") as out:
        out.write(changed)
    return model


def compare_with_cli_run(t, run_file):
    """Fails unless RUN_FILE holds the values of pelgor-cli's run of cli/model.mdl."""
    t.run_cli("table", run_file, os.path.join(t.work, "gui.tab"))
    t.run_cli("run", os.path.join(t.work, "cli", "model.mdl"), "--table", os.path.join(t.work, "cli.tab"))
    compare_tables(os.path.join(t.work, "gui.tab"), os.path.join(t.work, "cli.tab"))
