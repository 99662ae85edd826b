#!/usr/bin/env python3
"""Fails when a GUI library reaches one above it.

The order of the GUI's libraries, lowest first, is the numbered list in the Layers section of
docs/architecture.md. A library may link and include only libraries below it; a test program
may link and include only its folder's libraries and those below them. Which file belongs to which library
comes from CMake's own code model (the file API), so a file moved between libraries or a new
library is seen without a change here. A header belongs to the library that compiles the source
file of the same name beside it, else to the lowest library built from its folder.

The link arrows are the ones the CMake files declare (CMake's graph output), since the code
model leaves out an arrow that closes a circle of static libraries. Where the libraries are
built, their symbols are checked too: a library must not need a symbol that only a library
above it defines (a function declared low and written high links only by the luck of the
archive order).

Usage: check_layers.py BUILD_DIR [--graph]   (BUILD_DIR: a configured build tree)
"""
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# The main window exists only inside the program's application object, so its tests may
# start the whole program; every other library's tests stay below it.
WHOLE_PROGRAM_TESTS = {"gui/mainwindow/tests": "pelgor_gui_program"}


def read_order():
    """The GUI libraries from the Layers section of docs/architecture.md, lowest first."""
    order, in_layout = [], False
    with open(os.path.join(ROOT, "docs", "architecture.md"), encoding="utf-8") as layers:
        for line in layers:
            if line.startswith("## "):
                in_layout = line.strip() == "## Layers"
                continue
            match = re.match(r"\s*\d+\.\s+`(pelgor_gui_\w+)`", line)
            if in_layout and match:
                order.append(match.group(1))
    if not order:
        sys.exit("check_layers: no numbered list of GUI libraries in the Layers section of docs/architecture.md")
    return order


def configure(build, scratch):
    """Configures BUILD_DIR once more, asking for the code model and the link graph."""
    query = os.path.join(build, ".cmake", "api", "v1", "query")
    os.makedirs(query, exist_ok=True)
    open(os.path.join(query, "codemodel-v2"), "a").close()
    dot = os.path.join(scratch, "links.dot")
    subprocess.run(["cmake", f"--graphviz={dot}", build], check=True, stdout=subprocess.DEVNULL)
    return dot


def read_links(dot):
    """Every declared link arrow, as (from, to) target names."""
    arrow = re.compile(r'^\s*"\w+" -> "\w+".*// (\S+) -> (\S+)\s*$')
    with open(dot) as f:
        return [m.groups() for m in map(arrow.match, f) if m]


def read_code_model(build):
    reply = os.path.join(build, ".cmake", "api", "v1", "reply")
    try:
        index = max(f for f in os.listdir(reply) if f.startswith("index-"))
    except (FileNotFoundError, ValueError):
        sys.exit(f"check_layers: {build} has no code model; configure it after writing "
                 f"{build}/.cmake/api/v1/query/codemodel-v2")
    with open(os.path.join(reply, index)) as f:
        model_file = json.load(f)["reply"]["codemodel-v2"]["jsonFile"]
    with open(os.path.join(reply, model_file)) as f:
        config = json.load(f)["configurations"][0]
    targets = {}
    for ref in config["targets"]:
        with open(os.path.join(reply, ref["jsonFile"])) as f:
            targets[ref["id"]] = json.load(f)
    return targets


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    order = read_order()
    level = {name: i for i, name in enumerate(order)}
    with tempfile.TemporaryDirectory() as scratch:
        links = read_links(configure(build, scratch))
    targets = read_code_model(build)
    kinds = {t["name"]: t["type"] for t in targets.values()}
    problems = []

    def is_gui(name):
        return name in level or name.startswith("pelgor_gui_")

    for t in targets.values():
        name = t["name"]
        if is_gui(name) and name not in level and t["type"] != "EXECUTABLE":
            problems.append(f"{name}: a GUI library the layer list of docs/architecture.md does not name")

    # Who owns each source file, and each folder's libraries.
    owner, folder_libs, test_of = {}, {}, {}
    for t in targets.values():
        name = t["name"]
        for source in t.get("sources", []):
            path = os.path.realpath(os.path.join(ROOT, source["path"]))
            if not path.startswith(os.path.join(ROOT, "gui") + os.sep):
                continue
            if name in level:
                owner[path] = name
                folder_libs.setdefault(os.path.dirname(path), set()).add(name)
            elif t["type"] == "EXECUTABLE" and os.path.basename(os.path.dirname(path)) == "tests":
                test_of[path] = name

    def folder_level(folder):
        libs = folder_libs.get(folder, ())
        return max((level[n] for n in libs), default=None)

    def header_owner(path):
        stem = os.path.splitext(path)[0]
        for ext in (".cpp", ".cc"):
            if stem + ext in owner:
                return owner[stem + ext]
        libs = folder_libs.get(os.path.dirname(path))
        return min(libs, key=level.get) if libs else None

    reach_cache = {}

    def reach(path, seen=()):
        """How high a header-only test helper reaches: the highest library it includes."""
        if path in reach_cache:
            return reach_cache[path]
        highest = (None, None)
        for target in includes_of(path):
            if target in seen:
                continue
            found = file_level(target, seen + (path,))
            if found[0] is not None and (highest[0] is None or found[0] > highest[0]):
                highest = found
        reach_cache[path] = highest
        return highest

    def file_level(path, seen=()):
        """The highest library a file may reach, with the name it is checked as."""
        if path in owner:
            return level[owner[path]], owner[path]
        folder = os.path.dirname(path)
        if os.path.basename(folder) == "tests":
            if path.endswith(".h") and path not in test_of:
                return reach(path, seen)
            up = folder_level(os.path.dirname(folder))
            whole = WHOLE_PROGRAM_TESTS.get(os.path.relpath(folder, ROOT))
            if whole in level:
                up = level[whole]
            if up is not None:
                return up, test_of.get(path, os.path.relpath(folder, ROOT))
        header = header_owner(path)
        return (level[header], header) if header else (None, None)

    def resolve(include, including):
        for base in (os.path.dirname(including), ROOT):
            candidate = os.path.realpath(os.path.join(base, include))
            if os.path.exists(candidate):
                return candidate
        return None

    include_cache = {}

    def includes_of(path):
        """The quoted includes of a file that resolve to files under gui/, with line numbers."""
        if path not in include_cache:
            found = []
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    target = match and resolve(match.group(1), path)
                    if target and target.startswith(os.path.join(ROOT, "gui") + os.sep):
                        found.append((target, number, match.group(1)))
            include_cache[path] = found
        return [target for target, _, _ in include_cache[path]]

    # Link arrows: every GUI library links only GUI libraries below it, a test program only
    # libraries no higher than its folder's.
    graph = {}
    test_limit = {}
    for path, test in test_of.items():
        limit = file_level(path)[0]
        if limit is not None:
            test_limit[test] = max(limit, test_limit.get(test, limit))
    for name, dep in links:
        if dep not in level:
            continue
        if name in level:
            graph.setdefault(name, []).append(dep)
            if level[dep] >= level[name]:
                problems.append(f"{name} links {dep}, which is not below it")
        elif kinds.get(name) == "EXECUTABLE" and name in test_limit and level[dep] > test_limit[name]:
            problems.append(f"{name} (a test of {order[test_limit[name]]}) links {dep}, which is above it")

    # Include arrows: every quoted include of a file under gui/ reaches its own level or below.
    upward = 0
    for folder, _, files in os.walk(os.path.join(ROOT, "gui")):
        for file in sorted(files):
            if not file.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, file)
            limit, checked_as = file_level(path)
            if limit is None:
                continue
            includes_of(path)
            for target, number, text in include_cache[path]:
                reached, to = file_level(target)
                if reached is not None and reached > limit:
                    upward += 1
                    problems.append(f"{os.path.relpath(path, ROOT)}:{number}: {checked_as} "
                                    f"includes {text} of {to}, which is above it")

    # Symbol arrows, where the archives are built.
    archives = {}
    for t in targets.values():
        if t["name"] in level and t["type"] == "STATIC_LIBRARY":
            path = os.path.join(build, t["artifacts"][0]["path"])
            if os.path.exists(path):
                archives[t["name"]] = path
    if archives:
        defined_by = {}
        needs = {}
        for name, path in archives.items():
            listing = subprocess.run(["nm", "--format=posix", "--no-sort", path], check=True,
                                     capture_output=True, text=True).stdout
            own, wanted = set(), set()
            for line in listing.splitlines():
                fields = line.split()
                if len(fields) < 2 or fields[0].endswith(":") or fields[0].endswith("]"):
                    continue
                symbol, kind = fields[0], fields[1]
                if kind == "U":
                    wanted.add(symbol)
                elif kind in "TDBR":
                    own.add(symbol)
            needs[name] = wanted - own
            for symbol in own:
                defined_by.setdefault(symbol, set()).add(name)
        for name, wanted in needs.items():
            for symbol in sorted(wanted):
                homes = defined_by.get(symbol)
                if homes and min(level[h] for h in homes) > level[name]:
                    problems.append(f"{name} needs {symbol}, which only {', '.join(sorted(homes))} "
                                    f"(above it) defines")

    if "--graph" in sys.argv:
        for name in order:
            print(f"{name}: {' '.join(sorted(graph.get(name, [])))}")
    for problem in problems:
        print(problem)
    print(f"check_layers: {upward} upward includes, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
