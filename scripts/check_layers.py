#!/usr/bin/env python3
"""Fails when a library reaches one above it, or one it does not link.

The levels of every library are in cmake/layers.txt. A library may link only libraries of a
lower level, and may include and need the symbols only of itself and of the libraries it
links (directly or through them), so a need is always declared and always runs down. No
file under engine/ includes a <wx/...> header, every library built from engine/ is of the
`engine` kind, and a library of that kind links no `window` library nor the toolkit. A
test program may link and include only libraries no higher than its folder's; a program
(pelgor, pelgor-cli, the benchmarks, the build's tools) includes only what it links or
compiles itself.

A `reach FOLDER LIBRARY` line of cmake/layers.txt lets the tests or the program of one
folder reach up to that library, each with its reason beside it.

Which file belongs to which library comes from CMake's own code model (the file API), so a
file moved between libraries or a new library is seen without a change here. A header
belongs to the library that compiles the source file of the same name beside it, else to
the lowest library built from its folder.

The link arrows are the ones the CMake files declare (CMake's graph output), since the code
model leaves out an arrow that closes a circle of static libraries. Where the libraries are
built, their symbols are checked too: a library must not need a symbol that only a library
it does not link defines (a function declared low and written high links only by the luck
of the archive order).

The libraries between the owners of the session's fields and the session's door (the
simulator, the sketches, the model files and the data import, the editor, the analysis
tools and the file formats) read no session of their own: a value they need is handed
down by their caller, so they can be driven with any values and tested without a session.
No file of theirs outside a tests folder names this_session(), session_preferences() or
installed_session, but for the reads SESSION_READS_LEFT still lists, file by file, each
with its reason; a file that reads more, or fewer, than listed fails, so the list only
shrinks.

Usage: check_layers.py BUILD_DIR [--graph]   (BUILD_DIR: a configured build tree)
"""
import json
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
LAYERS = os.path.join(ROOT, "cmake", "layers.txt")
SOURCE_FOLDERS = ("engine", "formats", "gui", "tools", "bench")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
TOOLKIT_INCLUDE = re.compile(r"^\s*#\s*include\s*<wx/")
KINDS = ("engine", "window")

# The folders whose libraries take the session's values from their callers.
SESSION_FREE_FOLDERS = ("engine/sim", "engine/sketch", "engine/edit", "engine/files", "engine/analysis", "formats")
SESSION_READ = re.compile(r"\bthis_session\(\)|\bsession_preferences\(\)|\binstalled_session\b")
# The reads still left, per file: how many lines name the session, and why they are not yet
# passed (none now; a read that comes back must be listed here with its reason).
SESSION_READS_LEFT = {}


def session_read_problems():
    """Lines of the session-free folders, outside their tests, that name the session,
    beyond those SESSION_READS_LEFT lists."""
    problems, found = [], {}
    for top in SESSION_FREE_FOLDERS:
        for folder, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs.sort()
            if is_test_folder(folder):
                continue
            for file in sorted(files):
                if not file.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, file)
                name = os.path.relpath(path, ROOT)
                with open(path, encoding="utf-8", errors="replace") as text:
                    lines = [(n, line) for n, line in enumerate(text, 1) if SESSION_READ.search(line)]
                if lines:
                    found[name] = lines
    for name in sorted(set(found) | set(SESSION_READS_LEFT)):
        lines, allowed = found.get(name, []), SESSION_READS_LEFT.get(name, 0)
        if len(lines) > allowed:
            for number, line in lines:
                problems.append(f"{name}:{number}: reads the session, which its caller is to hand "
                                f"it: {line.strip()}")
        elif len(lines) < allowed:
            problems.append(f"{name}: reads the session on {len(lines)} lines, fewer than the "
                            f"{allowed} SESSION_READS_LEFT lists: lower the count")
    return problems


def read_layers():
    """Every library's level and kind, and the folders that reach further, from cmake/layers.txt."""
    level, kind, reach = {}, {}, {}
    with open(LAYERS, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            fields = line.split("#", 1)[0].split()
            if not fields:
                continue
            if fields[0] == "reach" and len(fields) == 3:
                reach[fields[1].rstrip("/")] = fields[2]
                continue
            if len(fields) != 3 or not fields[0].isdigit() or fields[2] not in KINDS:
                sys.exit(f"check_layers: {LAYERS}:{number}: not 'level library engine|window'")
            if fields[1] in level:
                sys.exit(f"check_layers: {LAYERS}:{number}: {fields[1]} listed twice")
            level[fields[1]] = int(fields[0])
            kind[fields[1]] = fields[2]
    for folder, library in reach.items():
        if library not in level:
            sys.exit(f"check_layers: {LAYERS}: {folder} reaches {library}, which it does not list")
    return level, kind, reach


def layer_list_problems(level):
    """The numbered list of GUI libraries in the Layers section of docs/architecture.md must
    follow the levels."""
    page = "docs/architecture.md"
    listed, in_layers = [], False
    with open(os.path.join(ROOT, page), encoding="utf-8") as layers_page:
        for line in layers_page:
            if line.startswith("## "):
                in_layers = line.strip() == "## Layers"
                continue
            match = re.match(r"\s*\d+\.\s+`(pelgor_\w+)`", line)
            if in_layers and match:
                listed.append(match.group(1))
    problems = [f"{page}: {name} is not in cmake/layers.txt" for name in listed if name not in level]
    known = [name for name in listed if name in level]
    for low, high in zip(known, known[1:]):
        if level[low] >= level[high]:
            problems.append(f"{page} lists {high} above {low}, against cmake/layers.txt")
    return problems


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


def in_sources(path):
    return any(path.startswith(os.path.join(ROOT, folder) + os.sep) for folder in SOURCE_FOLDERS)


def is_test_folder(folder):
    return os.path.basename(folder) == "tests" or os.sep + "tests" + os.sep in folder + os.sep


def test_root(folder):
    """The folder whose libraries a tests folder (or a folder below one) tests."""
    while os.path.basename(folder) != "tests":
        folder = os.path.dirname(folder)
    return os.path.dirname(folder)


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    level, kind, reaches = read_layers()
    with tempfile.TemporaryDirectory() as scratch:
        links = read_links(configure(build, scratch))
    targets = read_code_model(build)
    kinds = {t["name"]: t["type"] for t in targets.values()}
    problems = layer_list_problems(level) + session_read_problems()

    libraries = {n for n, k in kinds.items() if k in ("STATIC_LIBRARY", "OBJECT_LIBRARY") and n in level}
    for name, k in kinds.items():
        if name.startswith("pelgor_") and k in ("STATIC_LIBRARY", "OBJECT_LIBRARY") and name not in level:
            problems.append(f"{name}: a library cmake/layers.txt does not list")

    # The declared arrows, and what each target reaches through them.
    direct = {}
    for name, dep in links:
        direct.setdefault(name, set()).add(dep)

    closure_cache = {}

    def closure(name):
        if name not in closure_cache:
            closure_cache[name] = set()
            found = set()
            for dep in direct.get(name, ()):
                if dep in libraries:
                    found.add(dep)
                    found |= closure(dep)
            closure_cache[name] = found
        return closure_cache[name]

    # Who owns each source file: libraries, test programs and other programs.
    owner, folder_libs, test_of, program_files = {}, {}, {}, {}
    for t in targets.values():
        name = t["name"]
        for source in t.get("sources", []):
            path = os.path.realpath(os.path.join(ROOT, source["path"]))
            if not in_sources(path):
                continue
            if name in libraries:
                if path not in owner or level[name] < level[owner[path]]:
                    owner[path] = name
                folder_libs.setdefault(os.path.dirname(path), set()).add(name)
            elif t["type"] == "EXECUTABLE":
                if is_test_folder(os.path.dirname(path)):
                    test_of.setdefault(path, set()).add(name)
                program_files.setdefault(name, set()).add(path)
    tests = {name for names in test_of.values() for name in names}
    programs = {n for n, k in kinds.items() if k == "EXECUTABLE" and n not in tests}

    def header_owner(path):
        stem = os.path.splitext(path)[0]
        for ext in (".cpp", ".cc"):
            if stem + ext in owner:
                return owner[stem + ext]
        libs = folder_libs.get(os.path.dirname(path))
        return min(libs, key=level.get) if libs else None

    def owner_of(path):
        return owner.get(path) or (header_owner(path) if path.endswith(".h") else None)

    def libraries_of_folder(folder):
        """The libraries built from a folder, else (a library split into subfolders, such as
        one per window family) those built from the folders below it."""
        if folder in folder_libs:
            return folder_libs[folder]
        below = set()
        for other, libs in folder_libs.items():
            if other.startswith(folder + os.sep) and not is_test_folder(other):
                below |= libs
        return below

    def folder_limit(folder):
        """The level a tests folder's programs may reach, and the library they test."""
        tests = test_root(folder)
        libs = libraries_of_folder(tests)
        if not libs:
            return None, None
        top = max(libs, key=level.get)
        further = reaches.get(os.path.relpath(os.path.join(tests, "tests"), ROOT))
        if further and level[further] > level[top]:
            return level[further], top
        return level[top], top

    def resolve(include, including):
        for base in (os.path.dirname(including), ROOT):
            candidate = os.path.realpath(os.path.join(base, include))
            if os.path.isfile(candidate):
                return candidate
        return None

    include_cache = {}

    def includes_of(path):
        """The quoted includes of a file that resolve to the project's sources, with lines."""
        if path not in include_cache:
            found = []
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    match = INCLUDE.match(line)
                    target = match and resolve(match.group(1), path)
                    if target and in_sources(target):
                        found.append((target, number, match.group(1)))
            include_cache[path] = found
        return include_cache[path]

    def where(path, number):
        return f"{os.path.relpath(path, ROOT)}:{number}"

    # Link arrows.
    for name, deps in sorted(direct.items()):
        for dep in sorted(deps):
            if dep not in libraries:
                continue
            if name in libraries:
                if level[dep] >= level[name]:
                    problems.append(f"{name} links {dep}, which is not below it")
                if kind[name] == "engine" and kind[dep] == "window":
                    problems.append(f"{name} (engine) links {dep}, a window library")
    for name in sorted(libraries):
        if kind[name] == "engine":
            for dep in sorted(direct.get(name, ())):
                if re.search(r"(^|-l|/lib)wx_", dep) or dep.startswith("wx::"):
                    problems.append(f"{name} (engine) links the toolkit ({dep})")
    test_limit = {}
    for path, names in test_of.items():
        limit, _ = folder_limit(os.path.dirname(path))
        if limit is None:
            continue
        for name in names:
            test_limit[name] = max(limit, test_limit.get(name, limit))
    for name in sorted(test_limit):
        for dep in sorted(direct.get(name, ())):
            if dep in libraries and level[dep] > test_limit[name]:
                problems.append(f"{name} (a test) links {dep}, which is above its folder's libraries")

    # engine/ is what builds without the toolkit: no file under it, tests included, includes
    # <wx/...>, and every library built from it is of the engine kind.
    engine_folder = os.path.join(ROOT, "engine")
    for folder, dirs, files in os.walk(engine_folder):
        dirs.sort()
        for file in sorted(files):
            if not file.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, file)
            with open(path, encoding="utf-8", errors="replace") as text:
                for number, line in enumerate(text, 1):
                    if TOOLKIT_INCLUDE.match(line):
                        problems.append(f"{where(path, number)}: a file under engine/ includes the "
                                        f"toolkit: {line.strip()}")
    for path, lib in sorted(owner.items()):
        if path.startswith(engine_folder + os.sep) and kind[lib] != "engine":
            problems.append(f"{lib} is built from engine/ ({os.path.relpath(path, ROOT)}) but is "
                            f"not of the engine kind")

    # Include arrows.
    upward = 0
    for top in SOURCE_FOLDERS:
        for folder, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs.sort()
            for file in sorted(files):
                if not file.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(folder, file)
                if is_test_folder(folder):
                    limit, tested = folder_limit(folder)
                    if limit is None:
                        continue
                    for target, number, text in includes_of(path):
                        to = owner_of(target)
                        if to and level[to] > limit and not is_test_folder(os.path.dirname(target)):
                            upward += 1
                            problems.append(f"{where(path, number)}: a test of {tested} includes {text} "
                                            f"of {to}, which is above it")
                    continue
                lib = owner_of(path)
                if lib is not None:
                    reach = closure(lib)
                    for target, number, text in includes_of(path):
                        to = owner_of(target)
                        if to is None or to == lib or to in reach:
                            continue
                        if level[to] >= level[lib]:
                            upward += 1
                            problems.append(f"{where(path, number)}: {lib} includes {text} of {to}, "
                                            f"which is not below it")
                        else:
                            problems.append(f"{where(path, number)}: {lib} includes {text} of {to}, "
                                            f"which it does not link")
                    continue
                users = [p for p, files_of in program_files.items() if path in files_of and p in programs]
                for program in users:
                    reach = set(closure(program))
                    further = reaches.get(os.path.relpath(folder, ROOT))
                    if further:
                        reach.add(further)
                    own = program_files[program]
                    for target, number, text in includes_of(path):
                        to = owner_of(target)
                        if to is None or to in reach or target in own:
                            continue
                        if os.path.splitext(target)[0] + ".cpp" in own:
                            continue
                        problems.append(f"{where(path, number)}: {program} includes {text} of {to}, "
                                        f"which it does not link")

    # Symbol arrows, where the archives are built.
    archives = {}
    for t in targets.values():
        if t["name"] in libraries and t["type"] == "STATIC_LIBRARY":
            path = os.path.join(build, t["artifacts"][0]["path"])
            if os.path.exists(path):
                archives[t["name"]] = path
    if archives:
        defined_by, needs = {}, {}
        for name, path in archives.items():
            listing = subprocess.run(["nm", "--format=posix", "--no-sort", path], check=True,
                                     capture_output=True, text=True).stdout
            own, wanted = set(), set()
            for line in listing.splitlines():
                fields = line.split()
                if len(fields) < 2 or fields[0].endswith(":") or fields[0].endswith("]"):
                    continue
                symbol, symbol_kind = fields[0], fields[1]
                if symbol_kind == "U":
                    wanted.add(symbol)
                elif symbol_kind in "TDBR":
                    own.add(symbol)
            needs[name] = wanted - own
            for symbol in own:
                defined_by.setdefault(symbol, set()).add(name)
        for name, wanted in sorted(needs.items()):
            reach = closure(name)
            for symbol in sorted(wanted):
                homes = defined_by.get(symbol)
                if not homes or homes & reach:
                    continue
                above = min(level[h] for h in homes) >= level[name]
                problems.append(f"{name} needs {symbol}, which only {', '.join(sorted(homes))} "
                                f"({'not below it' if above else 'not linked'}) defines")

    if "--graph" in sys.argv:
        for name in sorted(libraries, key=lambda n: (level[n], n)):
            deps = sorted(d for d in direct.get(name, ()) if d in libraries)
            print(f"{level[name]:>3} {name}: {' '.join(deps)}")
    for problem in problems:
        print(problem)
    print(f"check_layers: {len(libraries)} libraries, {upward} upward includes, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
