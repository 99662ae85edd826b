"""Tools > Preferences..., General, "Unit of length" in a fresh pelgor with a settings file
on disk and a tool set whose Graph tool asks for windows of 15.24 x 10.16: in inches (the
start-up unit) its graph window is some 1100 pixels wide; with Centimetres chosen it is
6 x 4 inches, some 430 pixels."""
import os
import shutil

import pelgor_a11y as a11y

GRAPH_KEY = "ctrl+1"  # the tool set's one tool
FONTS = "Verdana|12||0-0-0,Verdana|10||0-0-0,Verdana|8||0-0-0,Verdana|16||0-0-0,Verdana|12||0-0-0,Verdana|48||0-0-0"
TOOL_SET = ("1.62 - Pelgor Analysis Tools\n"
            "width=1,height=4,=1,=1,=1,=1\n"
            "Graph|Graph\n"
            "x=0,y=0,foreground=4294967295,background=4294967295,auto=0,sx=0,sy=0,sw=0,sh=0,\n"
            # size option 0: the custom width and height
            f"15.24,10.16,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,2,{FONTS},0,1,\n"
            "\n\n\n\n")


def graph_width(t, app, variable, shot):
    """The width of the graph window the tool opens for VARIABLE, found by name."""
    app.key("ctrl+f", window=app.main)
    picker = app.window("Find Variable...")
    picker.field("Name contains").set_text(variable)
    app.key("Return")
    app.window_gone(picker)
    app.key(GRAPH_KEY, window=app.main)
    graph = app.window(f"Graph: {variable}", timeout=30)
    t.screenshot(shot)
    return graph.extents()[2]


def start(t, model, tools):
    run = os.path.join(t.work, "Current.ydfx")
    if os.path.exists(run):
        os.remove(run)  # the run is made anew, without a question about the old one
    app = t.start_pelgor(model, title="water.mdl", settings={"AnalysisToolSet": tools})
    app.key("ctrl+r", window=app.main)
    a11y.wait_for(lambda: os.path.exists(run), "the run", 60)
    return app


def test(t):
    model = os.path.join(t.work, "water.mdl")
    shutil.copy(os.path.join(t.testdata, "models", "gui_two_stocks.mdl"), model)
    tools = os.path.join(t.work, "graph.yts")
    with open(tools, "w", encoding="utf-8") as out:
        out.write(TOOL_SET)

    # a program's graph windows after the first take its size: one start for each unit
    app = start(t, model, tools)
    in_inches = graph_width(t, app, "Water in Tank", "graph_in_inches")
    app.activate(app.main)
    app.exit_cleanly()

    app = start(t, model, tools)
    app.menu("Tools", "Preferences...")
    preferences = app.window("Preferences")
    unit = preferences.choice("Unit of length")
    if unit.name != "Inches":
        raise a11y.Failure(f"the unit of length starts as {unit.name!r}")
    unit.choose("Centimetres")
    t.screenshot("centimetres_chosen")
    preferences.button("OK").click()
    app.window_gone(preferences)
    app.activate(app.main)
    in_centimetres = graph_width(t, app, "Water in Tank", "graph_in_centimetres")
    if not (in_inches > 1000 and 400 < in_centimetres < 520):
        raise a11y.Failure(f"the graph windows are {in_inches} pixels wide in inches and {in_centimetres} in "
                           "centimetres, not some 1100 and 430")
    app.activate(app.main)
    app.exit_cleanly()


if __name__ == "__main__":
    a11y.run(test)
