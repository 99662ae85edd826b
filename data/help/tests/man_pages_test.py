#!/usr/bin/env python3
"""The man pages render, and pelgor-cli's page names every command and option its --help
names, and no command that --help does not.

usage: man_pages_test.py PELGOR_CLI MAN_FOLDER
"""
import os
import re
import subprocess
import sys

cli, man_folder = sys.argv[1:3]
failures = []


def rendered(page):
    result = subprocess.run(["man", "-l", "-P", "cat", page], capture_output=True, text=True,
                            env=dict(os.environ, MANWIDTH="200", LANG="C.UTF-8"))
    if result.returncode != 0 or len(result.stdout) < 500 or result.stderr.strip():
        failures.append("man -l %s: exit %d, %d characters, %s" % (page, result.returncode, len(result.stdout),
                                                                   result.stderr.strip()))
    # man writes bold and underlined letters with backspaces when its output is no terminal
    return re.sub(r".\x08", "", result.stdout)


def main():
    usage = subprocess.run([cli, "--help"], capture_output=True, text=True, check=True).stdout
    commands = set(re.findall(r"^(?:usage:)?\s+pelgor-cli (\w[\w-]*)", usage, re.M))
    options = set(re.findall(r"(--[a-z][a-z-]*)", usage))
    if len(commands) < 10 or len(options) < 15:
        failures.append("--help names only %d commands and %d options" % (len(commands), len(options)))
    for name in ("pelgor-cli.1", "pelgor.1"):
        if not os.path.isfile(os.path.join(man_folder, name)):
            failures.append("no man page " + name)
    page = rendered(os.path.join(man_folder, "pelgor-cli.1"))
    if os.path.isfile(os.path.join(man_folder, "pelgor.1")):
        rendered(os.path.join(man_folder, "pelgor.1"))
    # each command has its section (a heading line of its own name) and its synopsis line
    headings = set(re.findall(r"^ {3}(\w[\w-]*)\s*$", page, re.M))
    for command in sorted(commands):
        if command not in headings:
            failures.append("the man page has no section for the command " + command)
    # the synopsis and usage lines: the command, then its first argument or option
    synopsis = set(re.findall(r"^\s*(?:\$ )?pelgor-cli ([a-z][\w-]*) (?=[A-Z\[-])", page, re.M))
    for command in sorted(synopsis - commands):
        failures.append("the man page names a command --help does not: " + command)
    for option in sorted(options):
        if not re.search(re.escape(option) + r"\b", page):
            failures.append("the man page does not name the option " + option)
    for option in sorted(set(re.findall(r"(--[a-z][a-z-]*)", page)) - options):
        failures.append("the man page names an option --help does not: " + option)
    if failures:
        print("FAIL: " + "\n      ".join(failures))
        return 1
    print("%d commands and %d options in --help and the man page alike; both pages render" % (len(commands),
                                                                                               len(options)))
    return 0


sys.exit(main())
