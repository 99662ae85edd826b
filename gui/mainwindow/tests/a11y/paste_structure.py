"""Copy and paste of stock-and-flow structure from outside, in a fresh pelgor with a settings
file on disk. A population model is drawn with the tools (the flow tool numbers each flow's
pipes before its valve) and saved. In that model a word taken with a rubber band, Ctrl+C, a
click on empty sketch and Ctrl+V: the copy lands where the click was; Ctrl+V once more, with
no click, puts the next copy where it covers no other word. Then Edit > Select All, Edit >
Copy, File > New Model... and Edit > Paste: the pasted copy draws its pipes and valves (the
screenshot pasted_structure), and its saved file holds both valves, the four pipe records
and each flow's name where it stood by its valve."""
import os

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer, run_xdotool
from first_model import BIRTH_RATE, draw
from model_steps import sketch_point
from window_steps import exit_cleanly, save_through_dialog

EMPTY_PLACE = (600, 450)


def first_view(path):
    """The records of the first view of the model file: (kind, index, fields) each."""
    with open(path, encoding="utf-8") as source:
        lines = source.read().split("\n")
    # the sketch marker, the version line, the view's name and its defaults come first
    start = next(i for i, line in enumerate(lines) if line.startswith("\\\\\\---///")) + 4
    records = []
    for line in lines[start:]:
        if line.startswith("\\\\\\") or line.startswith("///"):
            break
        fields = line.split(",")
        if fields[0].isdigit() and len(fields) > 4:
            records.append((int(fields[0]), int(fields[1]), fields))
    return records


def words(records):
    """The variable words by name: their centre and half sizes."""
    return {f[2]: tuple(int(v) for v in f[3:7]) for kind, _, f in records if kind == 10}


def flows(records):
    """Per valve: its pipes' count and the offset of its flow's name (the word after it)."""
    by_index = {index: (kind, f) for kind, index, f in records}
    found = {}
    for kind, index, f in records:
        if kind != 11:
            continue
        pipes = sum(1 for k, _, a in records if k == 1 and int(a[2]) == index and a[7] == "22")
        name_kind, name = by_index.get(index + 1, (0, None))
        if name_kind != 10:
            raise a11y.Failure(f"no flow name after the valve {index}")
        offset = (int(name[3]) - int(f[3]), int(name[4]) - int(f[4]))
        found[name[2]] = (pipes, offset)
    return found


def save_as(app, path):
    app.menu("File", "Save")
    save_through_dialog(app, "Save", path)
    name = os.path.basename(path)
    a11y.wait_for(lambda: name in app.main.name and not app.main.name.endswith("*"), f"the save as {name}", 20)


def new_model(app):
    app.menu("File", "New Model...")
    dialog = app.window("Model Settings")
    dialog.button("OK").click()
    app.window_gone(dialog)


def rubber_band(app, corner, other):
    move_pointer(*sketch_point(app, *corner))
    run_xdotool("mousedown", "1")
    for step in range(1, 5):
        x = corner[0] + (other[0] - corner[0]) * step // 4
        y = corner[1] + (other[1] - corner[1]) * step // 4
        move_pointer(*sketch_point(app, x, y))
    run_xdotool("mouseup", "1")


def covers(a, b):
    """Whether the word boxes A and B (centre and half sizes) overlap."""
    return abs(a[0] - b[0]) < a[2] + b[2] and abs(a[1] - b[1]) < a[3] + b[3]


def test(t):
    app = t.start_pelgor("-N", settings={"DarkMode": "0"})
    new_model(app)
    draw(app)
    source = os.path.join(t.work, "population.mdl")
    save_as(app, source)
    drawn = first_view(source)
    drawn_flows = flows(drawn)
    if sorted(drawn_flows) != ["births", "deaths"] or any(p != 2 for p, _ in drawn_flows.values()):
        raise a11y.Failure(f"the drawn flows are {drawn_flows}")

    # in the same model: where the click was, then a free place
    rubber_band(app, (BIRTH_RATE[0] - 50, BIRTH_RATE[1] - 25), (BIRTH_RATE[0] + 50, BIRTH_RATE[1] + 25))
    app.key("ctrl+c", window=app.main)
    click_at(*sketch_point(app, *EMPTY_PLACE))
    app.key("ctrl+v", window=app.main)
    a11y.wait_for(lambda: app.main.name.endswith("*"), "the paste to mark the model changed", 10)
    app.key("ctrl+v", window=app.main)
    app.key("ctrl+s", window=app.main)
    a11y.wait_for(lambda: not app.main.name.endswith("*"), "the save", 20)
    placed = words(first_view(source))
    for name in ("birth rate 0", "birth rate 1"):
        if name not in placed:
            raise a11y.Failure(f"no {name} was pasted: {sorted(placed)}")
    if placed["birth rate 0"][:2] != EMPTY_PLACE:
        raise a11y.Failure(f"birth rate 0 was pasted at {placed['birth rate 0'][:2]}, not the click's {EMPTY_PLACE}")
    for name, box in placed.items():
        if name != "birth rate 1" and covers(placed["birth rate 1"], box):
            raise a11y.Failure(f"birth rate 1 was pasted at {placed['birth rate 1'][:2]}, over {name} at {box[:2]}")

    # into a new model: the whole structure
    source_flows = flows(first_view(source))
    app.menu("Edit", "Select All")
    app.menu("Edit", "Copy")
    new_model(app)
    app.menu("Edit", "Paste")
    a11y.wait_for(lambda: app.main.name.endswith("*"), "the paste to mark the new model changed", 10)
    move_pointer(5, 1190)
    t.screenshot("pasted_structure")
    copy = os.path.join(t.work, "copy.mdl")
    save_as(app, copy)
    pasted_flows = flows(first_view(copy))
    if pasted_flows != source_flows:
        raise a11y.Failure(f"the pasted flows (pipes, name offset) are {pasted_flows}, the copied {source_flows}")
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
