"""Printing in a fresh classic pelgor on a machine without a printer (and without the tests'
print file): the print set-up says there is none, in a printer field wide enough to read it
whole, and its Printer Setup... opens the print dialog; File > Print tells the user there is no printer and offers a file, the print
dialog's Print to File writes the page there; the next print's set-up then shows that file,
and its Printer Setup... opens the print dialog again."""
import os

import pelgor_a11y as a11y
from classic_screen import check_printed_page, exit_cleanly, start_on_two_stocks, text_read_whole, wait_printed

NO_PRINTER = "No printer (Printer Setup... prints to a file)"


def printer_shown(setup):
    """The printer the print set-up's list shows."""
    return setup.wait(("combo box",), what="the printer list").name


def test(t):
    _, app = start_on_two_stocks(t)

    app.menu("File", "Print...")
    setup = app.window("Print Setup")
    if printer_shown(setup) != NO_PRINTER:
        raise a11y.Failure(f"without a printer the set-up shows the printer {printer_shown(setup)!r}")
    # the field's text, left of its drop-down arrow and the line beside it (together some
    # two heights of the field wide): a text cut short runs up to them
    x, y, width, height = setup.wait(("combo box",), what="the printer list").extents()
    if not text_read_whole(t.screenshot("classic_print_setup"), x + 4, y + 4, width - 2 * height - 8, height - 8):
        raise a11y.Failure("the print set-up cuts the printer's name short")
    if not setup.button("Printer Setup...").enabled:
        raise a11y.Failure("Printer Setup... is greyed")
    setup.button("OK").click()
    app.window_gone(setup)
    asked = a11y.wait_for(lambda: app.find_window("Question"), "the question what to do without a printer", 15)
    asked.label("There is no printer to print on. Print to a file instead?")
    asked.button("Yes").click()
    dialog = app.window("Print")
    dialog.wait(("table cell",), "Print to File", "the print dialog's Print to File", 10)
    target = os.path.join(t.work, "output.ps")
    t.screenshot("classic_print_to_file_dialog")
    dialog.button("Print").click()
    pages = wait_printed(t, target, "printed_to_file")
    check_printed_page(t, pages, "classic_sketch_printed_to_file", ("two_stocks.mdl", "Water in Tank"))

    # the next print's set-up names the file, and its Printer Setup... opens the print dialog
    app.menu("File", "Print...")
    setup = app.window("Print Setup")
    shown = f"Print to the file {target}"
    a11y.wait_for(lambda: printer_shown(setup) == shown, f"the set-up to show {shown!r}", 10)
    setup.button("Printer Setup...").click()
    dialog = app.window("Print")
    dialog.button("Cancel").click()
    app.window_gone(dialog)
    setup = app.window("Print Setup")
    setup.button("Cancel").click()
    app.window_gone(setup)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
