"""Steps the main window's tests share: a file written through the toolkit's save dialog,
and the program ended through File > Exit."""
import pelgor_a11y as a11y


def save_through_dialog(app, title_part, name):
    """Types NAME into the open save dialog whose title holds TITLE_PART (it opens in the
    model's folder) and presses its Save button, until the dialog has gone."""
    # the toolkit's file chooser reads its folders before it shows, which takes long on a
    # machine the other tests load
    chooser = app.window(contains=title_part, timeout=30)
    chooser.field("Name").set_text(name)
    # the name field's completion may take the first click for itself
    for attempt in range(3):
        chooser.button("Save").click()
        try:
            app.window_gone(chooser, timeout=3)
            return
        except a11y.Failure:
            if attempt == 2:
                raise


def exit_cleanly(app):
    """File > Exit, then the program must end with status 0."""
    app.exit_cleanly()
