"""Page breaks on the classic sketch, through the real controls: Tools > Preferences and
"Shown, prints follow pages" draw the printed pages' edges on the sketch as dotted lines
(read from the screenshot: a column of the sketch half dark), and File > Print of a model
whose two words stand either side of the first page break prints along the page grid: two
pages, one word on each, where the sketch alone would fit on one page."""
import os
import subprocess

import pelgor_a11y as a11y
from classic_screen import exit_cleanly, in_front, open_model, print_active_window, sketch_pane, start_printing_pelgor

WORD = "10,{n},{name},{x},100,40,11,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n"


def model_text(left, right):
    """A model of two constants, their words at LEFT and RIGHT (sketch units)."""
    text = "{UTF-8}\nleft side = 1\n ~ Month\n ~ |\n\nright side = 2\n ~ Month\n ~ |\n\n"
    for name, value in (("INITIAL TIME", "0"), ("FINAL TIME", "10"), ("TIME STEP", "1"), ("SAVEPER", "1")):
        text += f"{name} = {value}\n ~ Month\n ~ |\n\n"
    text += ("\\\\\\---/// Sketch information - do not modify anything except names\n"
             "V300  Do not put anything below this section - it will be ignored\n*View 1\n"
             "$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|96,96,100,0\n")
    text += WORD.format(n=1, name="left side", x=left) + WORD.format(n=2, name="right side", x=right)
    return text + "///---\\\\\\\n"


def dotted_columns(path, x, y, width, height):
    """The columns (from X) of the part of the screenshot PATH that are about half dark:
    vertical dotted lines."""
    out = subprocess.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-colorspace", "gray",
                          "-threshold", "50%", "-negate", "-scale", f"{width}x1!", "-depth", "8", "txt:-"],
                         capture_output=True, text=True, check=True).stdout
    columns = []
    for line in out.splitlines()[1:]:
        where, _, rest = line.partition(":")
        level = int(rest.split("(")[1].split(")")[0].split(",")[0].split(".")[0])
        if 70 <= level <= 200:
            columns.append(int(where.split(",")[0]))
    return columns


def test(t):
    fixture = os.path.join(t.work, "two_stocks.mdl")
    with open(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), encoding="utf-8") as source:
        with open(fixture, "w", encoding="utf-8") as out:
            out.write(source.read())
    app, path = start_printing_pelgor(t, fixture, title="two_stocks.mdl")
    in_front(app, "two_stocks.mdl")

    app.menu("Tools", "Preferences...")
    options = app.window("Options")
    options.radio_button("Shown, prints follow pages").click()
    options.button("OK").click()
    app.window_gone(options)
    x0, y0, width, height = sketch_pane(app).extents()
    lines = []

    def breaks_drawn():
        shot = t.screenshot("classic_page_breaks")
        # the pane's own border and the line at the origin left out
        lines[:] = [c for c in dotted_columns(shot, x0 + 20, y0 + 4, width - 40, height - 8)]
        return bool(lines)
    a11y.wait_for(breaks_drawn, "a dotted page-break line across the sketch", 15)
    page = lines[0] + 20

    straddling = os.path.join(t.work, "pages.mdl")
    with open(straddling, "w", encoding="utf-8") as out:
        out.write(model_text(page - 80, page + 80))
    open_model(app, straddling)
    in_front(app, "pages.mdl")
    t.screenshot("classic_page_breaks_straddled")
    pages = print_active_window(t, app, path, "aligned")
    if len(pages) != 2:
        raise a11y.Failure(f"the sketch across a page break printed on {len(pages)} pages, not 2")
    texts = [" ".join(text.split()) for _, text in pages]
    if "left side" not in texts[0] or "right side" not in texts[1]:
        raise a11y.Failure(f"each page should show the word on its side of the break: {texts}")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
