"""A running program on the accessibility bus: found by its process id, its windows and
dialogs by title, its menu bar's menus and items opened and chosen with real clicks by a
path of visible labels, its pop-up menus, keys and typing, and its end."""
import os
import subprocess
import time

from a11y_nodes import MENU_ITEM_ROLES, WINDOW_ROLES, Atspi, Node, click_at, normalised, run_xdotool
from a11y_wait import Failure, wait_for


def find_application(pid, timeout=30.0):
    """The accessible application of process PID, waiting for it to join the bus."""
    def lookup():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            child = desktop.get_child_at_index(i)
            if child is not None and child.get_process_id() == pid:
                return child
        return None
    return Node(wait_for(lookup, f"process {pid} on the accessibility bus", timeout))


# The pages of the preferences, in the order of their list.
PREFERENCES_PAGES = ("General", "Sketch", "Variable Appearance", "Graphs", "Fonts", "Tool Bars", "Units", "Paths")


class App:
    """PROCESS is the program's Popen; the accessible application is found on first use."""

    def __init__(self, process, name="pelgor"):
        self.process = process
        self.program = name
        self.main = None  # the main window, once the starter has found it
        self._root = None

    @property
    def root(self):
        if self._root is None:
            self._root = find_application(self.process.pid)
        return self._root

    @property
    def running(self):
        return self.process.poll() is None

    def check_running(self):
        """Fails when the program has ended."""
        if not self.running:
            raise Failure(f"{self.program} ended with status {self.process.returncode}")

    # --- windows ----------------------------------------------------------------------
    def windows(self):
        """The program's top-level windows on the screen, the newest last."""
        self.check_running()
        return [w for w in self.root.children() if w.role in WINDOW_ROLES and w.showing]

    def find_window(self, title=None, contains=None):
        """The newest top-level window on the screen titled TITLE (exactly), or whose title
        holds CONTAINS; None when there is none or the program has ended."""
        if not self.running:
            return None
        found = [w for w in self.windows()
                 if (title is None or w.name == title) and (contains is None or contains in w.name)]
        return found[-1] if found else None

    def window(self, title=None, contains=None, timeout=10.0):
        """find_window(), waiting up to TIMEOUT seconds for the window to show; fails when
        the program ends first."""
        what = f"a window titled {title!r}" if title is not None else f"a window whose title holds {contains!r}"

        def lookup():
            self.check_running()
            return self.find_window(title, contains)
        return wait_for(lookup, what, timeout)

    def window_gone(self, window, timeout=10.0):
        """Waits until WINDOW is no longer on the screen (closed or hidden)."""
        def gone():
            self.check_running()
            try:
                return not window.showing or window not in self.root.children()
            except (LookupError, RuntimeError):
                return True
        wait_for(gone, f"{window!r} to close", timeout)

    def activate(self, window):
        """Raises WINDOW and gives it the keyboard focus through the window manager (the
        first X window of its title, when several share it). A window shows on the bus as
        soon as the program shows it, but it can take the focus only once the window
        manager has mapped it: on a loaded machine that comes later, and keys sent before
        went to the window that had the focus."""
        try:
            xid = wait_for(lambda: (_x_windows(window.name) or [None])[0], f"{window!r} to be mapped", 10)
        except Failure:
            return window  # no X window of that title: keys go to the focused window
        try:
            subprocess.run(["xdotool", "windowactivate", "--sync", xid], capture_output=True, timeout=10)
        except subprocess.TimeoutExpired:
            pass  # a modal box in front of it (a question at the start) keeps the focus
        # A window that was shown a moment before can take the focus back once its own
        # showing is done (the main window behind a message window): keys sent then went to
        # it, and alt+F4 closed the program. Asked again until this one is the active one.
        deadline = time.monotonic() + 3
        while _active_window() != xid and time.monotonic() < deadline:
            time.sleep(0.1)
            subprocess.run(["xdotool", "windowactivate", xid], capture_output=True, timeout=10)
        return window

    # --- menus ------------------------------------------------------------------------
    def menu_bar(self, window=None):
        """The menu bar of WINDOW, by default of the main window."""
        window = window or self.main or self.window(contains="")
        return window.wait(("menu bar",), None, "the menu bar")

    def open_menu(self, *path, window=None, timeout=10.0):
        """Opens the menu bar's menus along PATH with real clicks (the first label is the
        menu's title, the last is the item) and returns the item, its menu left open, so
        its state is the one the program gave it as the menu opened. close_menus() ends
        it."""
        if not path:
            raise ValueError("a menu path needs at least a menu title")
        holder = self.menu_bar(window)
        node = None
        for depth, label in enumerate(path):
            node = _menu_child(holder, label, depth == 0, timeout)
            if depth == len(path) - 1:
                break
            _open_submenu(node, timeout)
            holder = node
        return node

    def menu(self, *path, window=None, timeout=10.0):
        """Chooses the item at the end of PATH with real clicks; fails when it is
        disabled once its menu has opened."""
        item = self.open_menu(*path, window=window, timeout=timeout)
        if not item.enabled:
            self.close_menus()
            raise Failure(f"the menu item {' > '.join(path)} is disabled")
        item.choose_item()
        return item

    def preferences_page(self, page):
        """Tools > Preferences... on the page named PAGE; returns the Preferences window.
        The page list is drawn: focused, the arrow keys choose the page."""
        self.menu("Tools", "Preferences...")
        preferences = self.window("Preferences")
        preferences.check_box("Open the most recent model at start-up").focus()
        self.key("shift+Tab")
        for _ in range(PREFERENCES_PAGES.index(page)):
            self.key("Down")
        return preferences

    def open_model(self, path):
        """File > Open Model... and PATH typed into the chooser's location field (ctrl+L),
        then Return; returns once the chooser is gone."""
        self.menu("File", "Open Model...")
        chooser = self.window("Open a model")
        self.key("ctrl+l")
        self.type(path)
        self.key("Return")
        self.window_gone(chooser)

    def expect_menu_states(self, cases):
        """CASES: rows of (menu path, enabled); each menu opened for real, then closed."""
        for row, (path, enabled) in enumerate(cases, 1):
            item = self.open_menu(*path)
            if item.enabled != enabled:
                raise Failure(f"row {row}: {' > '.join(path)} is {'enabled' if item.enabled else 'disabled'}")
            self.close_menus()

    def close_menus(self):
        """Closes every open menu with Escape, one level a key."""
        for _ in range(8):
            items = self._open_menu_items()
            if not items:
                return
            run_xdotool("key", "Escape")
            wait_for(lambda: len(self._open_menu_items()) < len(items), "Escape to close a menu", 5)
        raise Failure("the menus stay open after Escape")

    def menu_open(self):
        """Whether a menu (a menu bar's, a pop-up or a choice's list) is open."""
        return bool(self._open_menu_items())

    def _open_menu_items(self):
        return self.root.find_all(MENU_ITEM_ROLES + ("separator",),
                                  where=lambda n: n.parent.role == "menu" and n.on_screen())

    def popup_item(self, name, timeout=10.0):
        """An item called NAME of an open pop-up menu (not of the menu bar)."""
        def lookup():
            for item in self.root.find_all(MENU_ITEM_ROLES, name):
                if item.on_screen() and not _in_menu_bar(item):
                    return item
            return None
        return wait_for(lookup, f"a pop-up menu item {name!r}", timeout)

    def popup_menu(self, name, x, y, timeout=10.0):
        """Right-clicks at the screen point X, Y and chooses the pop-up item NAME."""
        click_at(x, y, button=3)
        item = self.popup_item(name, timeout)
        if not item.enabled:
            run_xdotool("key", "Escape")
            raise Failure(f"the pop-up menu item {name!r} is disabled")
        item.choose_item()
        return item

    # --- keys -------------------------------------------------------------------------
    def key(self, *keys, window=None):
        """Presses KEYS (xdotool names: "ctrl+r", "Return") in WINDOW (activated first)
        or in the focused window."""
        if window is not None:
            self.activate(window)
        run_xdotool("key", *keys)

    def type(self, text, delay_ms=20):
        """Types TEXT into the focused field."""
        run_xdotool("type", "--delay", str(delay_ms), text)

    # --- the end ----------------------------------------------------------------------
    def wait_exit(self, timeout=20.0):
        """Waits for the program to end and returns its status."""
        try:
            return self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{self.program} still runs {timeout:g} s later") from None

    def exit_cleanly(self, timeout=20.0):
        """File > Exit, with nothing left to ask about; fails unless the program ends with
        status 0."""
        self.menu("File", "Exit")
        status = self.wait_exit(timeout)
        if status != 0:
            raise Failure(f"{self.program} ended with status {status}")
        # a clean end gives back every drawing object and window it made
        leaks = self.output_lines("INTERNAL:")
        if leaks:
            raise Failure(f"{self.program} ended with: {leaks}")

    def output_lines(self, part):
        """The lines of the program's output so far that hold PART."""
        path = getattr(self, "output_path", None)
        if not path or not os.path.exists(path):
            return []
        with open(path, errors="replace") as output:
            return [line.rstrip() for line in output if part in line]

    def toolkit_warnings(self):
        """The toolkit's critical warnings in the program's output so far (GTK, ATK, GLib)
        and the rectangles it refused as invalid: each a fault of the program's."""
        return [line for line in self.output_lines("") if "-CRITICAL **" in line or "Invalid rectangle" in line]

    def exit_answering_no(self, timeout=20.0):
        """File > Exit; a question whether to save a changed model is answered No. Returns
        the program's exit status."""
        self.menu("File", "Exit")
        question = wait_for(lambda: not self.running or self.find_window("Question"),
                            "pelgor to end or ask about the changed model", timeout)
        if question is not True:
            question.button("No").click()
        return self.wait_exit(timeout)

    def kill(self):
        if self.running:
            self.process.kill()
            self.process.wait()


def _active_window():
    result = subprocess.run(["xdotool", "getactivewindow"], capture_output=True, text=True)
    return result.stdout.strip()


def _x_windows(title):
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^" + _regex(title) + "$"],
                            capture_output=True, text=True)
    return result.stdout.split()


def _regex(text):
    return "".join("\\" + c if c in ".^$*+?()[]{}|\\" else c for c in text)


def _in_menu_bar(node):
    while node is not None:
        if node.role == "menu bar":
            return True
        node = node.parent
    return False


def _menu_child(holder, label, top, timeout):
    """The child of HOLDER (the menu bar or an open menu) labelled LABEL, on the screen."""
    def lookup():
        for child in holder.children():
            if child.role in MENU_ITEM_ROLES and normalised(child.name) == normalised(label) and child.on_screen():
                return child
        return None
    what = f"the menu {label!r}" if top else f"the menu item {label!r} in {holder!r}"
    return wait_for(lookup, what, timeout)


def _open_submenu(node, timeout):
    """Clicks the menu title or submenu item NODE until its items are on the screen;
    a second click may be needed when the first reached a window without focus."""
    def items_showing():
        return any(child.on_screen() for child in node.children())
    if items_showing():
        return
    for attempt in range(3):
        node.click()
        try:
            wait_for(items_showing, f"the items of {node!r}", timeout / 3)
            return
        except Failure:
            if attempt == 2:
                raise
