"""The labels preference read at start, in fresh pelgor processes with a settings file on
disk: with "IconLabels_NG" on, the simulation tool bar is taller than without it, by the
labels under its icons. The bar is drawn, not on the bus: it is found as the parent of the
run name field it holds. (With labels the sketch tool bar's appearance controls move into
its overflow menu, so they cannot find that bar; the program tests read every bar's style.)"""
import os
import shutil

import pelgor_a11y as a11y


def bar_heights(t, model, labels):
    app = t.start_pelgor(model, settings={"IconLabels_NG": labels}, title="inventory.mdl")
    heights = {"simulation": app.main.field("Run name").parent.extents()[3]}
    t.screenshot(f"labels_{labels}")
    app.kill()
    return heights


def test(t):
    model = os.path.join(t.work, "inventory.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_inventory.mdl"), model)
    plain = bar_heights(t, model, "0")
    labelled = bar_heights(t, model, "1")
    print(f"simulation tool bar: {plain['simulation']} pixels high, {labelled['simulation']} with labels")
    # a label line is at least 8 pixels high
    short = [f"{name} {plain[name]} -> {labelled[name]}" for name in plain if labelled[name] < plain[name] + 8]
    if short:
        raise a11y.Failure("with labels on, this tool bar is no taller: " + "; ".join(short))


if __name__ == "__main__":
    a11y.run(test)
