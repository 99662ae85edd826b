"""A model read without a sketch, in a fresh pelgor with a settings file on disk: the Model
Variable tool (key 8) and a click on the empty sketch, with Population chosen in the
picker, place Population as a level (a box) with its flows as shadow words in a row under
it, two lines down so that their arrows show, none over another (the saved file tells).
Screenshots: empty_view, placed."""
import os

import pelgor_a11y as a11y
from a11y_nodes import click_at
from window_steps import exit_cleanly

MODEL = """{UTF-8}
Population = INTEG(births - deaths, 1000) ~ person ~|
births = Population * birth rate ~ person/Year ~|
deaths = Population / average lifetime ~ person/Year ~|
birth rate = 0.03 ~ 1/Year ~|
average lifetime = 70 ~ Year ~|
INITIAL TIME = 0 ~ Year ~|
FINAL TIME = 100 ~ Year ~|
TIME STEP = 1 ~ Year ~|
SAVEPER = TIME STEP ~ Year ~|
"""


def words(path):
    """The word lines of the saved view: name -> (x, y, half width, half height, shape, bits)."""
    found = {}
    with open(path, encoding="utf-8") as source:
        for line in source:
            f = line.rstrip("\n").split(",")
            if f[0] == "10" and len(f) > 9:
                found[f[2]] = tuple(int(v) for v in (f[3], f[4], f[5], f[6], f[7], f[8]))
    return found


def test(t):
    model = os.path.join(t.work, "pop.mdl")
    with open(model, "w", encoding="utf-8") as out:
        out.write(MODEL)
    app = t.start_pelgor(model, settings={"DarkMode": "0"}, title="pop.mdl")
    panel = app.main.find(("scroll pane",)).find(("panel",))
    px, py, pw, ph = panel.extents()
    t.screenshot("empty_view")

    click_at(px + 600, py + 600)
    app.key("8", window=app.main)
    click_at(px + 400, py + 200)
    picker = app.window("Place an existing variable", timeout=15)
    rows = a11y.wait_for(lambda: [r for r in picker.find_all(["table cell", "list item"]) if r.name == "Population"]
                         or None, "Population in the picker", timeout=10)
    rows[0].click()
    picker.button("OK").click()
    app.window_gone(picker)
    os.utime(model, (946771200, 946771200))
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: os.path.getmtime(model) > 946771200, "the model to be saved", timeout=15)
    t.screenshot("placed")
    placed = words(model)
    if set(placed) != {"Population", "births", "deaths"}:
        raise a11y.Failure(f"the view holds {sorted(placed)}")
    stock = placed["Population"]
    if stock[4] != 3:
        raise a11y.Failure(f"Population is placed with shape {stock[4]}, not as a level's box")
    bottom = stock[1] + stock[3]
    for name in ("births", "deaths"):
        x, y, w, h, shape, bits = placed[name]
        if bits & 1:
            raise a11y.Failure(f"{name} is no shadow word")
        if y - h < bottom + 14:
            raise a11y.Failure(f"{name}'s top {y - h} leaves its arrow no room under Population's bottom {bottom}")
    names = list(placed)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            (ax, ay, aw, ah, _, _), (bx, by, bw, bh, _, _) = placed[a], placed[b]
            if abs(ax - bx) < aw + bw and abs(ay - by) < ah + bh:
                raise a11y.Failure(f"{a} {placed[a]} and {b} {placed[b]} lie over each other")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
