"""Input/output objects on the classic sketch show their outputs over their rectangles: after
a run the tool-output object (a Graph of Water in Tank), the custom-graph object (the
model's graph "basins") and the custom-table object each carry their window inside the
sketch, and File > Print of the sketch puts the graphs on the page."""
import time

import pelgor_a11y as a11y
from classic_screen import check_printed_page, exit_cleanly, print_active_window, start_printing_with_run, window_menu_labels


def test(t):
    app, path = start_printing_with_run(t, "classic_embedded_outputs.mdl")
    time.sleep(2)
    t.screenshot("classic_embedded_outputs")
    # the outputs sit in the sketch, not in wrapper frames of their own
    labels = window_menu_labels(app)
    if any("Water in Tank" in label or "Basin" in label for label in labels):
        raise a11y.Failure(f"an embedded output is listed as a window of its own: {labels}")
    pages = print_active_window(t, app, path, "embedded_print")
    # the custom graph's title and the run in the legends are printed inside the objects
    check_printed_page(t, pages, "classic_embedded_outputs_page", ("model.mdl", "levels", "first"))
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
