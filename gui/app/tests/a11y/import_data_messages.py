"""Model > Import Data... in a fresh pelgor with a settings file on disk: a data file of
observed population ends with the box that names the run it wrote and with no warning
(one said the data variable was no time base and was ignored); a workbook whose sheet is
chosen names the run after that sheet (the box said "The data were imported into .")."""
import os
import shutil
import zipfile

import pelgor_a11y as a11y

DATA = "observed population\n0 1000\n50 3000\n100 18000\n"


def write_workbook(path):
    """A workbook of two sheets, the second (Observed) with Time and observed population."""
    sheet = ('<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
             '<dimension ref="A1:C2"/><sheetData>'
             '<row r="1"><c r="A1" t="inlineStr"><is><t>Time</t></is></c><c r="B1"><v>0</v></c>'
             '<c r="C1"><v>50</v></c></row>'
             '<row r="2"><c r="A2" t="inlineStr"><is><t>observed population</t></is></c><c r="B2"><v>1000</v></c>'
             '<c r="C2"><v>3000</v></c></row></sheetData></worksheet>')
    with zipfile.ZipFile(path, "w") as book:
        book.writestr("[Content_Types].xml", '<Types xmlns="http://schemas.openxmlformats.org/package/2006/'
                      'content-types"/>')
        book.writestr("xl/workbook.xml", '<workbook xmlns:r="r"><sheets><sheet name="Notes" r:id="rId1"/>'
                      '<sheet name="Observed" r:id="rId2"/></sheets></workbook>')
        book.writestr("xl/_rels/workbook.xml.rels", '<Relationships>'
                      '<Relationship Id="rId1" Target="worksheets/sheet1.xml"/>'
                      '<Relationship Id="rId2" Target="worksheets/sheet2.xml"/></Relationships>')
        book.writestr("xl/worksheets/sheet1.xml", '<worksheet><sheetData/></worksheet>')
        book.writestr("xl/worksheets/sheet2.xml", sheet)


def choose_file(app, path):
    """In the open chooser that Import Data... shows, types PATH into its location field."""
    chooser = a11y.wait_for(lambda: next((w for w in app.windows() if w.role == "file chooser"), None),
                            "the chooser of the data file", 20)
    app.key("ctrl+l", window=chooser)
    app.type(path)
    app.key("Return")
    app.window_gone(chooser, timeout=20)


def texts(app):
    """Every label's and text field's text of pelgor's windows."""
    found = []
    for window in app.windows():
        for node in window.find_all(("label", "text")):
            found.append(node.name or "")
            found.append(node.text or "")
    return found


def done_box(app, expected):
    box = a11y.wait_for(lambda: app.find_window("Information"), "the box that the import went well", 30)
    said = [label.name for label in box.find_all(("label",))]
    if not any(expected in text for text in said):
        raise a11y.Failure(f"the import's box says {said}, not {expected!r}")
    box.button("OK").click()
    app.window_gone(box)


def test(t):
    model = os.path.join(t.work, "population.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_slider_object.mdl"), model)
    data = os.path.join(t.work, "observed.dat")
    with open(data, "w", encoding="utf-8") as f:
        f.write(DATA)
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="population.mdl")

    app.menu("Model", "Import Data...")
    choose_file(app, data)
    done_box(app, "The data were imported into observed.ydfx")
    a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, "observed.ydfx")), "observed.ydfx", 10)
    warned = [text for text in texts(app) if "is not a time base" in text]
    if warned:
        raise a11y.Failure(f"the import warns {warned}")

    book = os.path.join(t.work, "book.xlsx")
    write_workbook(book)
    app.menu("Model", "Import Data...")
    choose_file(app, book)
    question = app.window("Question", timeout=20)
    question.row("Observed").click()
    t.screenshot("sheet_choice")
    question.button("OK").click()
    app.window_gone(question)
    # the sheet's layout is offered for editing first: taken as it is
    layout = app.window("Data Import Layout", timeout=20)
    layout.button("OK").click()
    app.window_gone(layout)
    done_box(app, "The data were imported into Observed.ydfx")
    app.exit_answering_no()


if __name__ == "__main__":
    a11y.run(test)
