"""A model the user declines is never written over, in a fresh pelgor with its settings
file on disk: a model text with a syntax error, opened from the command line and through
File > Open Model, a binary file named as model text, a text said to be UTF-8 with a name
that is not (before, the question about it had no text), and a text whose end cuts its
last equation short (the question names that error, at no variable), each answered No,
leave the window with what it held before (its title), and Ctrl+S, the recent models and the model
opened at the next start leave the declined files alone. The binary file kept instead,
Ctrl+S asks for a name, and cancelled writes nothing."""
import os
import shutil

import pelgor_a11y as a11y

# bytes no model text holds: NULs and bytes above 127, no line structure
BINARY = bytes(range(256)) * 8
# a text said to be UTF-8 whose first error is in a name with a byte that is no UTF-8 (the
# question had no text at all)
MISLABELLED = b"{UTF-8}\nINITIAL TIME = 0 ~~|\nFINAL TIME = 4 ~~|\nTIME STEP = 1 ~~|\nSAVEPER = 1 ~~|\nd\xe9bit = 1 + ~~|\n"


def decline(app, name, keep="No", shot=None):
    """Answers No (or KEEP) to the question whether the model NAME with syntax errors is
    kept; a question about the file's character set, when asked first, is answered as it
    stands."""
    for _ in range(3):
        box = app.window("Question", timeout=30)
        text = box.said
        if "Keep it anyway?" in text:
            if name not in text:
                raise a11y.Failure(f"the keep question names another file: {text!r}")
            if shot:
                shot()
            box.button(keep).click()
            app.window_gone(box)
            return text
        box.button("No").click()  # read the file as it is
        app.window_gone(box)
    raise a11y.Failure("no question whether to keep the model")


def no_error_box(app, what):
    for window in app.windows():
        if window.name == "Error":
            raise a11y.Failure(f"{what}: an error box says {window.said!r}")


def shows(app, name):
    a11y.wait_for(lambda: name in app.main.name, f"the window's title to name {name}", 20)


def test(t):
    broken = os.path.join(t.work, "broken.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "parse_error.mdl"), broken)
    binary = os.path.join(t.work, "binary.mdl")
    with open(binary, "wb") as out:
        out.write(BINARY)
    mislabelled = os.path.join(t.work, "mislabelled.mdl")
    with open(mislabelled, "wb") as out:
        out.write(MISLABELLED)
    good = os.path.join(t.work, "good.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), good)
    cut = os.path.join(t.work, "cut.mdl")
    with open(cut, "wb") as out:
        out.write(b"{UTF-8}\nINITIAL TIME = 0 ~~|\nFINAL TIME = 4 ~~|\nTIME STEP = 1 ~~|\nSAVEPER = 1 ~~|\nz = 1 +\n")
    declined = {broken: open(broken, "rb").read(), binary: BINARY, mislabelled: MISLABELLED, cut: open(cut, "rb").read()}

    def files_untouched(what):
        for path, content in declined.items():
            with open(path, "rb") as source:
                if source.read() != content:
                    raise a11y.Failure(f"{what}: {os.path.basename(path)} was written")
            if os.path.exists(path[:-len(".mdl")] + ".2mdl"):
                raise a11y.Failure(f"{what}: {os.path.basename(path)} got a backup copy, so it was saved over")

    # from the command line: the window keeps the empty model it started with
    app = t.start_pelgor(broken)
    decline(app, "broken.mdl")
    shows(app, "Untitled")
    no_error_box(app, "declined at the start")
    t.screenshot("declined_at_start")
    # the untitled model has no file to go to: Ctrl+S asks for one
    app.key("ctrl+s", window=app.main)
    save_as = app.window("Save Model As")
    app.key("Escape")
    app.window_gone(save_as)
    files_untouched("Ctrl+S after the start")

    # through File > Open Model, over a model the window shows
    app.open_model(good)
    shows(app, "good.mdl")
    t.screenshot("good_opened")
    for path in (broken, binary, mislabelled, cut):
        app.open_model(path)
        asked = decline(app, os.path.basename(path),
                        shot=(lambda: t.screenshot("mislabelled_question")) if path == mislabelled else None)
        if path == cut and ("Expecting an operand" not in asked or "SAVEPER" in asked):
            raise a11y.Failure(f"the question on the cut text does not name its error alone: {asked!r}")
        shows(app, "good.mdl")
        no_error_box(app, f"{os.path.basename(path)} declined")
    t.screenshot("declined_over_good")
    good_before = open(good, "rb").read()
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: os.path.exists(os.path.join(t.work, "good.2mdl")) or open(good, "rb").read() != good_before,
                  "Ctrl+S to save good.mdl", 20)
    files_untouched("Ctrl+S over good.mdl")

    # the binary file kept at the question: Ctrl+S asks for a name rather than writing what
    # could be read over the file
    app.open_model(binary)
    decline(app, "binary.mdl", keep="Yes")
    shows(app, "binary.mdl")
    app.key("ctrl+s", window=app.main)
    save_as = app.window("Save Model As")
    t.screenshot("kept_binary_save_as")
    app.key("Escape")
    app.window_gone(save_as)
    files_untouched("Ctrl+S of the kept binary file")
    app.open_model(good)
    shows(app, "good.mdl")

    app.exit_cleanly()
    settings = t.read_settings()
    for key, value in settings.items():
        # the binary file, kept the second time, is a recent model
        declined_names = ("broken.mdl", "mislabelled.mdl", "cut.mdl") if key.startswith("ModelsOld") else ("broken.mdl", "binary.mdl", "mislabelled.mdl", "cut.mdl")
        if key.startswith("ModelsOld") or key == "Model":
            if value.strip().endswith(declined_names):
                raise a11y.Failure(f"the settings file points at a declined file: {key}={value}")
    if not settings.get("Model", "").endswith("good.mdl"):
        raise a11y.Failure(f"the model opened at the next start is {settings.get('Model')!r}, not good.mdl")
    if not any(v.strip().endswith("good.mdl") for k, v in settings.items() if k.startswith("ModelsOld")):
        raise a11y.Failure("good.mdl is not among the recent models")
    files_untouched("at the end")


if __name__ == "__main__":
    a11y.run(test)
