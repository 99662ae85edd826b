#!/usr/bin/env python3
"""Every help address the program can open resolves to an installed page of its own.

Installs the help into a fresh prefix (cmake --install, component help), then walks the
addresses: every page name quoted in the code of both roads (help items, help buttons,
the equation editor's keyword help, whose table names most pages by a rule) and the
Help menu's index and read-me. An address resolves as the program resolves it without a
documentation address: its file part (before "?" or "#") below Help/HTML/ of the data
folder. Only the Web Page item and the syntax-error list's button open the folder itself,
which is the index.

usage: help_addresses_test.py SOURCE_DIR BUILD_DIR
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile

source, build = sys.argv[1:3]
code_folders = ["gui", "engine"]
literal = re.compile(r'"((?:documentation/)?[A-Za-z0-9_./-]*\.html(?:[?#][^"]*)?)"')
# a row of the keyword table whose page follows from the key: "DELAY FIXED" -> fn_delay_fixed.html
rule_row = re.compile(r'\{"([^"]+)", nullptr\}')


def code_addresses():
    found = {}
    for folder in code_folders:
        for root, dirs, files in os.walk(os.path.join(source, folder)):
            dirs[:] = [d for d in dirs if d != "tests"]
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(root, name)
                text = open(path, encoding="utf-8", errors="replace").read()
                # comments give examples, not addresses
                text = re.sub(r"(?<![:\\])//.*", "", text)
                for match in literal.finditer(text):
                    if match.group(1) != ".html":  # the keyword table's rule, below
                        found.setdefault(match.group(1), os.path.relpath(path, source))
                if name == "keyword_pages.cpp":
                    for key in rule_row.findall(text):
                        page = "documentation/fn_" + key.lower().replace(" ", "_") + ".html"
                        found.setdefault(page, os.path.relpath(path, source) + " (" + key + ")")
    return found


def main():
    prefix = tempfile.mkdtemp(prefix="pelgor_help_install_")
    try:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix, "--component", "help"],
                       check=True, stdout=subprocess.DEVNULL)
        help_folder = os.path.join(prefix, "share", "pelgor", "Help")
        pages = os.path.join(help_folder, "HTML")
        addresses = code_addresses()
        if len(addresses) < 20:
            sys.exit("FAIL: the code's help addresses were not found (%d)" % len(addresses))
        missing = []
        for address, where in sorted(addresses.items()):
            file = re.split(r"[?#]", address)[0]
            if file == "readme.html":  # the read-me lies in the help folder
                path = os.path.join(help_folder, "readme.html")
            elif file.startswith("Help/"):  # the shipped index and read-me by their place
                path = os.path.join(os.path.dirname(help_folder), file)
            else:
                path = os.path.join(pages, file)
            if not os.path.isfile(path):
                missing.append("%s (from %s)" % (address, where))
        if not os.path.isfile(os.path.join(pages, "index.html")):
            missing.append("index.html (Help > Help Topics, Web Page, the syntax-error list's help)")
        if missing:
            print("FAIL: help addresses without an installed page (add them to docs/help-pages.tsv):")
            print("\n".join("  " + m for m in missing))
            return 1
        print("%d help addresses, each resolves to an installed page" % len(addresses))
        return 0
    finally:
        shutil.rmtree(prefix)


sys.exit(main())
