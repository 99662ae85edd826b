"""Classic output windows worked with the real mouse, after a run and a click on a stock,
in a fresh classic pelgor: the Graph window from the analysis palette moves when its title
bar is dragged and grows when its frame's corner is dragged; after two more runs from the
toolbar its title bar still takes the mouse (a drag moves it again), and its close button
closes it."""
import time

import pelgor_a11y as a11y
from a11y_nodes import click_at, move_pointer, run_xdotool
from classic_screen import STOCK, exit_cleanly, palette_of, sketch_pane, start_after_a_run, tool_point
from classic_window_stacking import container_of, wrappers

TITLE_BAR = 15  # the wrapper frame's drawn title bar
CAPTION = 120   # a point of the title bar right of its five buttons


def drag(start, end, steps=8):
    """A real press at START, the pointer taken in STEPS to END, and the release there."""
    move_pointer(*start)
    run_xdotool("mousedown", "1")
    for i in range(1, steps + 1):
        move_pointer(start[0] + (end[0] - start[0]) * i // steps, start[1] + (end[1] - start[1]) * i // steps)
        time.sleep(0.03)
    run_xdotool("mouseup", "1")


def answer_replace_question(app):
    """Yes to the question whether to replace the run file, when a run asks it (the
    first run over an earlier run's file does)."""
    try:
        asked = a11y.wait_for(lambda: app.find_window("Question"), "the question whether to replace the run", 5)
    except a11y.Failure:
        return
    asked.button("Yes").click()
    app.window_gone(asked)


def the_wrapper(container, pane):
    frames = list(wrappers(container, pane).values())
    if len(frames) != 1:
        raise a11y.Failure(f"one output window expected, the bus shows {len(frames)}")
    return frames[0]


def expect_extents(wrapper, expected, what):
    try:
        a11y.wait_for(lambda: wrapper.extents() == expected, what, 10)
    except a11y.Failure:
        raise a11y.Failure(f"{what}: the window stands at {wrapper.extents()}, not at {expected}")


def move_by_title(t, wrapper, dx, dy, what, shot=None):
    x, y, w, h = wrapper.extents()
    drag((x + CAPTION, y + TITLE_BAR // 2), (x + CAPTION + dx, y + TITLE_BAR // 2 + dy))
    expect_extents(wrapper, (x + dx, y + dy, w, h), what)
    if shot:
        time.sleep(0.5)
        t.screenshot(shot)


def test(t):
    app, bar, _ = start_after_a_run(t)
    pane = sketch_pane(app)
    sx, sy, _, _ = pane.extents()
    click_at(sx + STOCK[0], sy + STOCK[1])
    graph_point = tool_point(app, palette_of(app), "Graph")
    container = container_of(pane)
    click_at(*graph_point)
    a11y.wait_for(lambda: len(wrappers(container, pane)) == 1, "the Graph window", 15)
    wrapper = the_wrapper(container, pane)
    time.sleep(0.5)
    t.screenshot("classic_graph_opened")

    move_by_title(t, wrapper, 70, 50, "a drag of the title bar to move the window", "classic_graph_moved")

    # the bottom right corner of the frame, dragged out
    x, y, w, h = wrapper.extents()
    drag((x + w - 2, y + h - 2), (x + w + 98, y + h + 58))
    try:
        a11y.wait_for(lambda: wrapper.extents()[2:] == (w + 100, h + 60), "a drag of the corner to grow the window", 10)
    except a11y.Failure:
        raise a11y.Failure(f"the corner dragged by 100, 60 left the window at {wrapper.extents()} (was {(x, y, w, h)})")
    if wrapper.extents()[:2] != (x, y):
        raise a11y.Failure(f"growing by the corner moved the window from {(x, y)} to {wrapper.extents()[:2]}")
    time.sleep(0.5)
    t.screenshot("classic_graph_resized")

    # two more runs: the window still takes the mouse
    for _ in range(2):
        bar.click("simulate")
        answer_replace_question(app)
        time.sleep(3)
    wrapper = the_wrapper(container, pane)
    move_by_title(t, wrapper, -40, -30, "a drag of the title bar after two more runs")
    x, y, _, _ = wrapper.extents()
    click_at(x + TITLE_BAR // 2, y + TITLE_BAR // 2)
    a11y.wait_for(lambda: not wrappers(container, pane), "the close button to close the window", 10)
    exit_cleanly(app)


if __name__ == "__main__":
    a11y.run(test)
