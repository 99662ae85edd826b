"""The classic variable chooser reached from a model window's View > Find Variable...: a
typed filter refills its list and keeps it open, a click on a listed name and OK pick that
variable, and the sketch selects its word (the Layout menu, greyed while nothing is
selected, comes on)."""
import os
import shutil

import pelgor_a11y as a11y
from a11y_nodes import FIELD_ROLES
from classic_screen import CLASSIC, exit_cleanly, in_front


def test(t):
    model = os.path.join(t.work, "chooser.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "classic_chooser.mdl"), model)
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor(model, title="chooser.mdl")
    in_front(app, "chooser.mdl")

    item = app.open_menu("Layout", "Default Size")
    if item.enabled:
        raise a11y.Failure("Layout > Default Size is on with nothing selected")
    app.close_menus()

    app.menu("View", "Find Variable...")
    chooser = app.window("Find variable")
    chooser.row("lifetime")
    name = chooser.wait(FIELD_ROLES, what="the chooser's name box")
    name.set_text("b*")
    chooser.button("OK").click()
    a11y.wait_for(lambda: not chooser.find(("table cell", "list item"), "lifetime"), "the filter to refill the list", 10)
    if not chooser.find(("table cell", "list item"), "births"):
        raise a11y.Failure("the filter b* does not list births")
    t.screenshot("classic_variable_chooser")

    chooser.row("births").click()
    a11y.wait_for(lambda: name.text == "births", "the clicked name in the name box", 10)
    chooser.button("OK").click()
    app.window_gone(chooser)

    item = app.open_menu("Layout", "Default Size")
    if not item.enabled:
        raise a11y.Failure("the word of the chosen variable is not selected: Layout > Default Size is greyed")
    app.close_menus()
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
