"""What the window manager makes of a window: the decorations the program asks for
(_MOTIF_WM_HINTS), the frame the window manager drew around it (_NET_FRAME_EXTENTS) and
its close, asked of the window manager as its title bar's close button asks it."""
import subprocess

import a11y_app
import pelgor_a11y as a11y
from a11y_nodes import run_xdotool

# _MOTIF_WM_HINTS: flags, functions, decorations, ...; a field counts only when its flag is set
HINT_FUNCTIONS, HINT_DECORATIONS = 1, 2
FUNCTION_ALL, FUNCTION_MOVE, FUNCTION_CLOSE = 1, 4, 32
DECORATION_ALL, DECORATION_TITLE = 1, 8


def _property(xid, name):
    """The values of the X property NAME of the window XID, as numbers ([] when unset)."""
    out = subprocess.run(["xprop", "-id", xid, name], capture_output=True, text=True).stdout
    if "=" not in out:
        return []
    return [int(value.strip(), 0) for value in out.split("=", 1)[1].split(",") if value.strip()]


def _allowed(hints, flag, field, everything, wanted):
    """Whether the hints' FIELD (functions or decorations) grants WANTED: an unset field
    leaves it to the window manager, which grants all; ALL grants all but what is listed."""
    if len(hints) <= field or not hints[0] & flag:
        return True
    value = hints[field]
    return bool(value & wanted) != bool(value & everything)


def frame_of(window):
    """The window manager's answer for the top-level WINDOW (an accessible): (may it have
    a title bar, may it be closed, the frame's top edge in pixels); None until it is mapped."""
    xids = a11y_app._x_windows(window.name)
    if not xids:
        return None
    xid = xids[0]
    hints = _property(xid, "_MOTIF_WM_HINTS")
    extents = _property(xid, "_NET_FRAME_EXTENTS")  # left, right, top, bottom
    return (_allowed(hints, HINT_DECORATIONS, 2, DECORATION_ALL, DECORATION_TITLE),
            _allowed(hints, HINT_FUNCTIONS, 1, FUNCTION_ALL, FUNCTION_CLOSE),
            extents[2] if len(extents) == 4 else 0)


def expect_title_bar(t, window, shot=None, closable=True):
    """Fails unless the window manager gives WINDOW a title bar (asked for and drawn) and,
    with CLOSABLE, lets it be closed; takes the screenshot SHOT once it stands."""
    seen = []

    def framed():
        seen[:] = [frame_of(window)]
        return seen[0] is not None and seen[0][0] and seen[0][2] > 0 and (seen[0][1] or not closable)
    try:
        a11y.wait_for(framed, f"a title bar on {window.name!r}", 15)
    except a11y.Failure:
        raise a11y.Failure(f"{window.name!r} has no title bar the window manager draws "
                           f"(title allowed, close allowed, frame top): {seen[0] if seen else None}")
    if shot:
        t.screenshot(shot)


def close_from_title_bar(app, window):
    """Closes WINDOW as its title bar's close button does: the window manager's close
    (openbox's Alt+F4), sent to the window once it has the focus."""
    app.activate(window)
    run_xdotool("key", "alt+F4")
    app.window_gone(window)
