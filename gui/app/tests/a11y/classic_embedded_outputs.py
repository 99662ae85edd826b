"""Input/output objects on the classic sketch show their outputs over their rectangles: after
a run the tool-output object (a Graph of Water in Tank), the custom-graph object (the
model's graph "basins"), the custom-table object (its table "basin table", named with a
blank) and the Document object each carry their window inside the sketch; File > Print of
the sketch puts the graphs and the document's text on the page; in the live mode a drag of
the slider under inflow rate simulates again and the embedded table shows the new run."""
import time

import pelgor_a11y as a11y
from classic_screen import (check_printed_page, exit_cleanly, print_active_window, region, sketch_pane, start_printing_with_run, window_menu_labels)
from classic_sliders import INFLOW_RATE, drag, enter_live
from classic_toolbar import Toolbar

# The custom table's object in the fixture: centre 450, 730, half sizes 220, 50.
TABLE = (230, 680, 440, 100)


def table_picture(t, app, shot):
    """A digest of the pixels of the embedded custom table."""
    x, y, _, _ = sketch_pane(app).extents()
    path = t.screenshot(shot)
    left, top, width, height = TABLE
    return region(path, x + 1 + left, y + 1 + top, width, height, "-format", "%#")


def test(t):
    app, path = start_printing_with_run(t, "classic_embedded_outputs.mdl", run="Current")
    time.sleep(2)
    t.screenshot("classic_embedded_outputs")
    # the outputs sit in the sketch, not in wrapper frames of their own
    labels = window_menu_labels(app)
    if any("Water in Tank" in label or "Basin" in label or "basin" in label for label in labels):
        raise a11y.Failure(f"an embedded output is listed as a window of its own: {labels}")
    pages = print_active_window(t, app, path, "embedded_print")
    # the custom graph's title, the run in the legends and the Document tool's equation are
    # printed inside the objects
    check_printed_page(t, pages, "classic_embedded_outputs_page", ("model.mdl", "levels", "Current", "Units: litres"))

    # live: a drag of the slider under inflow rate makes a new run, which the table shows
    bar = Toolbar(t, app)
    enter_live(t, app, bar, INFLOW_RATE, "inflow rate")
    time.sleep(1)
    before = table_picture(t, app, "classic_embedded_outputs_live")
    drag(app, INFLOW_RATE, 30, 85)
    a11y.wait_for(lambda: table_picture(t, app, "classic_embedded_outputs_dragged") != before,
                  "the embedded table to show the run the drag made", 30)
    time.sleep(1)
    t.screenshot("classic_embedded_outputs_after_drag")
    bar.click("leave live")
    time.sleep(1)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
