"""Prints what pelgor shows on the accessibility bus, for finding the names a test can use:
starts pelgor with the given arguments, chooses the menu items of each --choose path and
opens the --open path, then prints the accessible tree (only what is on the screen, unless
--all) and takes a screenshot. Run through scripts/xvfb-test.sh; see README.md."""
import argparse
import os

import pelgor_a11y as a11y


def menu_path(text):
    return [part.strip() for part in text.split(">") if part.strip()]


def dump(t):
    parser = argparse.ArgumentParser(prog="dump_tree.py ... --")
    parser.add_argument("--choose", action="append", default=[], type=menu_path,
                        help='a menu path to choose, "Model > Settings..." (repeatable)')
    parser.add_argument("--open", type=menu_path, help="a menu path to leave open")
    parser.add_argument("--all", action="store_true", help="the hidden accessibles too")
    parser.add_argument("pelgor_args", nargs="*", help="pelgor's own arguments")
    options = parser.parse_args(t.args)
    # pelgor starts in the work folder: paths given from here are made absolute
    app = t.start_pelgor(*(os.path.abspath(a) if os.path.exists(a) else a for a in options.pelgor_args))
    for path in options.choose:
        count = len(app.windows())
        app.menu(*path)
        try:  # most items open a window; those that do not are dumped all the same
            a11y.wait_for(lambda: len(app.windows()) > count, "a new window", timeout=5)
        except a11y.Failure:
            pass
    if options.open:
        app.open_menu(*options.open)
    print(app.root.dump(showing_only=not options.all))
    print("screenshot: " + t.screenshot("dump"))


if __name__ == "__main__":
    a11y.run(dump)
