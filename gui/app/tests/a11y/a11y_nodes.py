"""One accessible of the program under test, as the tests see it: its role, name, states,
text and place on the screen, finding the accessibles below it by role and name, waiting
for one, real clicks and typing with xdotool, and a readable dump of the tree below it."""
import subprocess

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

from a11y_wait import Failure, wait_for  # noqa: E402

# The roles the finders look in, by what a test asks for.
BUTTON_ROLES = ("push button", "toggle button")
FIELD_ROLES = ("text", "password text", "entry", "spin button")
WINDOW_ROLES = ("frame", "dialog", "alert", "window", "file chooser")
MENU_ITEM_ROLES = ("menu item", "check menu item", "radio menu item", "menu")

_STATE_NAMES = (("showing", Atspi.StateType.SHOWING), ("enabled", Atspi.StateType.ENABLED),
                ("focused", Atspi.StateType.FOCUSED), ("checked", Atspi.StateType.CHECKED),
                ("selected", Atspi.StateType.SELECTED), ("editable", Atspi.StateType.EDITABLE),
                ("modal", Atspi.StateType.MODAL))


def normalised(text):
    """A name as the tests compare it: without surrounding blanks or a label's colon."""
    text = (text or "").strip()
    return text[:-1].rstrip() if text.endswith(":") else text


def run_xdotool(*args):
    result = subprocess.run(["xdotool", *args], capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure(f"xdotool {' '.join(args)} failed: {result.stderr.strip()}")
    return result.stdout


def move_pointer(x, y):
    """Moves the pointer to the screen point X, Y and waits until it is there."""
    x, y = int(x), int(y)
    # a synchronous move waits for the pointer to move, so none is asked for when it is
    # already there
    where = dict(part.split(":") for part in run_xdotool("getmouselocation").split() if ":" in part)
    if (int(where.get("x", -1)), int(where.get("y", -1))) != (x, y):
        run_xdotool("mousemove", "--sync", str(x), str(y))


def click_at(x, y, button=1):
    """A real click of BUTTON (1 left, 3 right) at the screen point X, Y."""
    move_pointer(x, y)
    run_xdotool("click", str(button))


class Node:
    def __init__(self, accessible):
        self.acc = accessible
        self._seen_as = None  # what it was last seen as, for messages after it went away

    def __eq__(self, other):
        return isinstance(other, Node) and self.acc == other.acc

    def __hash__(self):
        return hash(self.acc)

    def __repr__(self):
        try:
            self._seen_as = f"[{self.role}] {self.name!r}"
        except (LookupError, RuntimeError):
            return self._seen_as or "[an accessible that went away]"
        return self._seen_as

    # --- what it is -------------------------------------------------------------------
    # This process listens to no events, so what the client library keeps of an
    # accessible (name, states, children) may be old: every read clears it first.
    @property
    def name(self):
        self.acc.clear_cache()
        return self.acc.get_name() or ""

    @property
    def role(self):
        return self.acc.get_role_name() or ""

    @property
    def description(self):
        return self.acc.get_description() or ""

    def _state(self, state):
        self.acc.clear_cache()
        return self.acc.get_state_set().contains(state)

    @property
    def showing(self):
        return self._state(Atspi.StateType.SHOWING)

    @property
    def enabled(self):
        return self._state(Atspi.StateType.ENABLED)

    @property
    def checked(self):
        return self._state(Atspi.StateType.CHECKED)

    @property
    def focused(self):
        return self._state(Atspi.StateType.FOCUSED)

    @property
    def selected(self):
        return self._state(Atspi.StateType.SELECTED)

    @property
    def text(self):
        """The text of a field or label (a label's name when it has no text)."""
        iface = self.acc.get_text_iface()
        if iface is None:
            return self.name
        return iface.get_text(0, iface.get_character_count()) or ""

    @property
    def said(self):
        """What a message box or bar says: the text of its labels, joined."""
        return " ".join(label.name or "" for label in self.find_all(("label",)))

    @property
    def labels(self):
        """The names of the labels this accessible is labelled by."""
        names = []
        for relation in self.acc.get_relation_set() or []:
            if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
                for i in range(relation.get_n_targets()):
                    names.append(relation.get_target(i).get_name() or "")
        return names

    def called(self, name):
        """Whether NAME is its accessible name or the name of a label it is labelled by."""
        wanted = normalised(name)
        return normalised(self.name) == wanted or any(normalised(n) == wanted for n in self.labels)

    # --- the tree ---------------------------------------------------------------------
    @property
    def parent(self):
        parent = self.acc.get_parent()
        return Node(parent) if parent else None

    def children(self):
        self.acc.clear_cache()
        result = []
        for i in range(self.acc.get_child_count()):
            child = self.acc.get_child_at_index(i)
            if child is not None:
                result.append(Node(child))
        return result

    def walk(self, showing_only=False):
        """This accessible and every one below it, parents before children; with
        SHOWING_ONLY, what is not on the screen is left out with its subtree."""
        stack = [self]
        while stack:
            node = stack.pop()
            try:
                if showing_only and node is not self and not node.showing:
                    continue
                yield node
                stack.extend(reversed(node.children()))
            except (LookupError, RuntimeError):
                continue  # went away while it was read

    def find_all(self, roles=None, name=None, showing=True, where=None):
        """Every accessible below this one with one of ROLES (role names), called NAME,
        on the screen unless SHOWING is false, and for which WHERE(node) holds."""
        found = []
        for node in self.walk(showing_only=showing):
            if node is self:
                continue
            try:
                if roles and node.role not in roles:
                    continue
                if name is not None and not node.called(name):
                    continue
                if where and not where(node):
                    continue
            except (LookupError, RuntimeError):
                continue
            found.append(node)
        return found

    def find(self, roles=None, name=None, showing=True, where=None):
        found = self.find_all(roles, name, showing, where)
        return found[0] if found else None

    def wait(self, roles=None, name=None, what=None, timeout=10.0, showing=True, where=None):
        """The first accessible below this one that find() matches, waiting up to TIMEOUT
        seconds for it; fails naming WHAT (by default the roles and the name)."""
        what = what or f"{'/'.join(roles) if roles else 'an accessible'} called {name!r}"
        return wait_for(lambda: self.find(roles, name, showing, where), f"{what} in {self!r}", timeout)

    # the controls a test asks for by name, waiting up to 10 s for each
    def button(self, name, timeout=10.0):
        return self.wait(BUTTON_ROLES, name, f"a button {name!r}", timeout)

    def field(self, name, timeout=10.0):
        return self.wait(FIELD_ROLES, name, f"a text field {name!r}", timeout)

    def check_box(self, name, timeout=10.0):
        return self.wait(("check box",), name, f"a check box {name!r}", timeout)

    def radio_button(self, name, timeout=10.0):
        return self.wait(("radio button",), name, f"a radio button {name!r}", timeout)

    def choice(self, name, timeout=10.0):
        return self.wait(("combo box",), name, f"a choice {name!r}", timeout)

    def tab(self, name, timeout=10.0):
        return self.wait(("page tab",), name, f"a tab {name!r}", timeout)

    def label(self, name, timeout=10.0):
        return self.wait(("label",), name, f"a label {name!r}", timeout)

    def row(self, name, timeout=10.0):
        """A list or table cell showing NAME (its row is chosen by clicking it)."""
        return self.wait(("table cell", "list item", "tree item"), name, f"a row {name!r}", timeout)

    # --- acting on it -----------------------------------------------------------------
    def extents(self):
        """(x, y, width, height) on the screen; fails when it is not on the screen."""
        rect = self.acc.get_extents(Atspi.CoordType.SCREEN)
        if rect.width <= 1 or rect.height <= 1 or rect.x < -10000 or rect.y < -10000:
            raise Failure(f"{self!r} is not on the screen")
        return rect.x, rect.y, rect.width, rect.height

    def centre(self):
        x, y, w, h = self.extents()
        return x + w // 2, y + h // 2

    def on_screen(self):
        try:
            self.extents()
            return self.showing
        except Failure:
            return False

    def click(self, button=1, timeout=10.0):
        """A real click at its centre, once it is on the screen."""
        wait_for(self.on_screen, f"{self!r} to be on the screen", timeout)
        click_at(*self.centre(), button=button)
        return self

    def right_click(self):
        return self.click(button=3)

    def choose_item(self, timeout=10.0):
        """Clicks a menu item of an open menu as a user does: the pointer rests on it until
        the menu has marked it, then clicks (a menu takes no click that comes too soon
        after it opened)."""
        wait_for(self.on_screen, f"{self!r} to be on the screen", timeout)
        x, y = self.centre()
        move_pointer(x, y + 1)  # a motion on the item, so the menu sees the pointer there
        move_pointer(x, y)
        try:
            wait_for(lambda: self.selected, f"{self!r} to be marked", 2)
        except Failure:
            pass  # some menus mark nothing: the click decides
        click_at(x, y)
        return self

    def focus(self):
        """Gives it the keyboard focus with a click, and waits until it has it."""
        self.click()
        wait_for(lambda: self.focused, f"{self!r} to have the focus", 5)
        return self

    def set_text(self, text, delay_ms=20):
        """Replaces its text as a user would: click, select all, type TEXT; waits until the
        field shows TEXT, typing again once if a key went astray."""
        for _ in range(2):
            self.focus()
            run_xdotool("key", "ctrl+a")
            run_xdotool("type", "--delay", str(delay_ms), text)
            try:
                wait_for(lambda: self.text == text, f"{self!r} to show {text!r}", 5)
                return self
            except Failure:
                continue
        raise Failure(f"{self!r} shows {self.text!r} after typing {text!r}")

    def choose(self, item, timeout=10.0):
        """Opens a choice with a real click and picks its item ITEM with the arrow keys and
        Return (a long list is cut off at the screen's edge, where no click reaches);
        waits until the choice shows it."""
        self.click()
        wanted = wait_for(lambda: self.find(MENU_ITEM_ROLES, item, where=lambda n: n.on_screen()),
                          f"the item {item!r} of {self!r}", timeout)
        options = wanted.parent.children()
        target = options.index(wanted)
        for _ in range(len(options) + 1):
            marked = [i for i, option in enumerate(options) if option.selected]
            if marked == [target]:
                break
            before = marked
            run_xdotool("key", "Down" if not marked or marked[0] < target else "Up")
            wait_for(lambda: [i for i, option in enumerate(options) if option.selected] != before,
                     f"the arrow key to move in {self!r}", 5)
        run_xdotool("key", "Return")
        wait_for(lambda: normalised(self.name) == normalised(item), f"{self!r} to show {item!r}", timeout)
        return self

    # --- reading it -------------------------------------------------------------------
    def describe(self):
        """One line: role, name, the states that are set, text, description."""
        states = []
        try:
            self.acc.clear_cache()
            state_set = self.acc.get_state_set()
            states = [n for n, s in _STATE_NAMES if state_set.contains(s)]
        except (LookupError, RuntimeError):
            pass
        line = f"[{self.role}] {self.name!r}"
        if states:
            line += " (" + ", ".join(states) + ")"
        try:
            labels = self.labels
            if labels:
                line += f" labelled by {labels!r}"
            if self.acc.get_text_iface() is not None and self.role not in ("label",):
                line += f" text={self.text[:60]!r}"
            if self.description:
                line += f" description={self.description!r}"
        except (LookupError, RuntimeError):
            pass
        return line

    def dump(self, showing_only=True):
        """The tree below it, one accessible a line, indented by depth; with SHOWING_ONLY
        what is not on the screen is only counted, under its parent."""
        lines = []

        def visit(node, depth):
            try:
                lines.append("  " * depth + node.describe())
                hidden = 0
                for child in node.children():
                    if showing_only and not child.showing:
                        hidden += 1
                    else:
                        visit(child, depth + 1)
                if hidden:
                    lines.append("  " * (depth + 1) + f"... {hidden} not on the screen")
            except (LookupError, RuntimeError) as error:
                lines.append("  " * depth + f"(went away: {error})")

        visit(self, 0)
        return "\n".join(lines)
