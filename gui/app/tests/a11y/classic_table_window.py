"""The classic table window of the Table tool, run from the analysis palette with a real
click after a run of the two-stock fixture, read from screenshot pixels (it is drawn):
its columns stand a column width apart, the one the window's edge cuts too (its numbers
cut by the edge, not pressed against it); End shows the last column whole, where a
further step right changes nothing, and Home the first again."""
import subprocess

import pelgor_a11y as a11y
from a11y_nodes import click_at
from classic_screen import STOCK, palette_of, sketch_pane, start_after_a_run, tool_point, window_menu_labels


def ink_runs(path, x, y, width, height):
    """The runs of pixel columns of the screen strip (x, y, width, height) of the
    screenshot PATH that hold text: a list of (first, last) columns, relative to x."""
    out = subprocess.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-colorspace", "gray",
                          "-threshold", "60%", "-negate", "-scale", f"{width}x1!", "-depth", "8", "txt:-"],
                         capture_output=True, text=True, check=True).stdout
    inked = []
    for line in out.splitlines()[1:]:
        column = int(line.split(",")[0])
        inked.append((column, int(line.split("(")[1].split(",")[0]) > 0))
    runs, start = [], None
    for column, ink in inked + [(width, False)]:
        if ink and start is None:
            start = column
        elif not ink and start is not None:
            runs.append((start, column - 1))
            start = None
    return runs


def number_ends(path, client, row_height):
    """The right ends of the numbers on the table's first row (the times), left to right,
    relative to the client's left edge; the label at the left is left out. Digits of one
    number lie closer together than the numbers do."""
    x, y, width, _ = client
    runs = ink_runs(path, x, y + 2, width, row_height - 4)
    groups = []
    for first, last in runs:
        if groups and first - groups[-1][1] <= 4:
            groups[-1] = (groups[-1][0], last)
        else:
            groups.append((first, last))
    return [last for _, last in groups[1:]], width


def check_columns(ends, width, shot):
    """The numbers' right ends stand one column width apart; the last one may be cut by the
    window's edge (it then reaches the edge), never pressed inside it."""
    if len(ends) < 3:
        raise a11y.Failure(f"{shot}: the table shows too few columns to compare: {ends}")
    step = ends[1] - ends[0]
    for a, b in zip(ends, ends[1:]):
        if abs((b - a) - step) > 1 and not (b == ends[-1] and b >= width - 2):
            raise a11y.Failure(f"{shot}: a column stands {b - a} pixels from the one before, not {step} (right "
                               f"ends {ends}, the window {width} wide)")


def test(t):
    app, bar, idle = start_after_a_run(t)
    x0, y0, _, _ = sketch_pane(app).extents()
    click_at(x0 + STOCK[0], y0 + STOCK[1])
    palette = palette_of(app)
    click_at(*tool_point(app, palette, "Table"))
    a11y.wait_for(lambda: any(label.endswith("Table") for label in window_menu_labels(app)), "the Table window", 15)
    sketch = sketch_pane(app)

    def table_client():
        for pane in app.main.find_all(("scroll pane",)):
            if pane != sketch:
                inner = pane.find(("panel",))
                return (inner or pane).extents()
        return None
    client = a11y.wait_for(table_client, "the table window's drawing area", 15)
    row_height = 16  # the line height of the table's font, about

    def picture(shot):
        """The screenshot SHOT and a digest of the table's rows (its scroll bar, which
        shows for a while after a scroll, left out)."""
        path = t.screenshot(shot)
        x, y, width, _ = client
        out = subprocess.run(["convert", path, "-crop", f"{width}x{3 * row_height}+{x}+{y}", "+repage", "-format", "%#",
                              "info:"], capture_output=True, text=True, check=True).stdout
        return path, out.strip()

    start_path, start = a11y.wait_settled(lambda: picture("table_start"), "the table drawn", timeout=15)
    check_columns(*number_ends(start_path, client, row_height), "table_start")

    app.key("End")
    end_path, end = a11y.wait_settled(lambda: picture("table_end"), "the table after End", timeout=15)
    if end == start:
        raise a11y.Failure("End did not move the table")
    check_columns(*number_ends(end_path, client, row_height), "table_end")
    # the last column is in view: a step right has nowhere to go
    app.key("Right")
    _, after = a11y.wait_settled(lambda: picture("table_end_right"), "the table after End and Right", timeout=15)
    if after != end:
        raise a11y.Failure("a step right after End moved the table: End did not reach the last column")
    app.key("Home")
    a11y.wait_for(lambda: picture("table_home")[1] == start, "Home to show the first columns again", 15)


if __name__ == "__main__":
    a11y.run(test)
