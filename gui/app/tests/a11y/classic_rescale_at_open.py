"""A model whose sketch was laid out on a screen of another resolution, opened in the
classic windows: the question whether to rescale comes first, Yes opens the rescale dialog
with the ratio of the two screens, OK there rescales every view, positions and sizes, and
Ctrl+S writes the rescaled views with this screen's resolution, which a second opening
takes without a question. The model says it was laid out at 72 dots per inch; the test's
screen has 96 (the display's own resolution is read from a first view's line as saved)."""
import os

import pelgor_a11y as a11y
from classic_screen import CLASSIC, exit_cleanly, in_front, save_with_keys

VIEW = ("\\\\\\---/// Sketch information - do not modify anything except names\n"
        "V300  Do not put anything below this section - it will be ignored\n*View {n}\n"
        "$192-192-192,0,Pelgor Sans|12||0-0-0|0-0-0|0-0-255|-1--1--1|-1--1--1|{res},{res},100,0\n"
        "10,1,{name},300,150,40,11,8,3,0,0,0,0,0,0,0,0,0,0,0,0\n")


def write_model(path, res):
    text = "{UTF-8}\nrain = 1\n ~ Month\n ~ |\n\nsun = 2\n ~ Month\n ~ |\n\n"
    for name, value in (("INITIAL TIME", "0"), ("FINAL TIME", "10"), ("TIME STEP", "1"), ("SAVEPER", "1")):
        text += f"{name} = {value}\n ~ Month\n ~ |\n\n"
    text += VIEW.format(n=1, res=res, name="rain") + VIEW.format(n=2, res=res, name="sun") + "///---\\\\\\\n"
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def lines_of(path, first):
    with open(path, encoding="utf-8") as saved:
        return [line.strip().split(",") for line in saved if line.startswith(first)]


def test(t):
    model = os.path.join(t.work, "screens.mdl")
    write_model(model, 72)
    t.write_settings(dict(CLASSIC))
    app = t.start_pelgor(model)
    question = app.window("Question")
    a11y.wait_for(lambda: question.find(("label",), where=lambda n: "72 by 72" in (n.name or "")),
                  "the question naming the model's screen", 10)
    t.screenshot("classic_rescale_question")
    question.button("Yes").click()
    app.window_gone(question)
    dialog = app.window("Rescale the Sketch")
    if dialog.field("Horizontal %").text.strip() not in ("133.333", "133.33333333333334"):
        raise a11y.Failure(f"the rescale dialog does not offer 96/72: {dialog.field('Horizontal %').text!r}")
    t.screenshot("classic_rescale_dialog")
    dialog.button("OK").click()
    app.window_gone(dialog)
    in_front(app, "screens.mdl")
    save_with_keys(app, model)
    words = [(w[2], int(w[3]), int(w[5])) for w in lines_of(model, "10,")]
    if words != [("rain", 400, 53), ("sun", 400, 53)]:
        raise a11y.Failure(f"the views are not rescaled by 96/72, positions and sizes: {words}")
    if any(not ",".join(line).endswith("|96,96,100,0") for line in lines_of(model, "$")):
        raise a11y.Failure(f"the saved views do not record this screen: {lines_of(model, '$')}")
    exit_cleanly(app)

    app = t.start_pelgor(model, title="screens.mdl")
    in_front(app, "screens.mdl")
    if app.find_window("Question"):
        raise a11y.Failure("a model laid out for this screen is asked about again")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
