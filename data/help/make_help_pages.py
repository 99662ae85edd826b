#!/usr/bin/env python3
"""Makes the installed help from the manual in docs/: every page as HTML in the shared
documentation folder (Help/HTML/, the manual's contents as its index.html), the read-me in
the help folder (Help/readme.html), the pictures beside the pages, a forwarding page at each
address the program's help items and buttons open (docs/help-pages.tsv says where each one
leads), and the man pages pelgor(1) and pelgor-cli(1).

usage: make_help_pages.py PANDOC DOCS HELP_FOLDER MAN_FOLDER VERSION STAMP
"""
import html
import os
import re
import shutil
import subprocess
import sys


def title_of(markdown):
    for line in markdown.splitlines():
        if line.startswith("# "):
            return line[2:].strip()
    return "Pelgor"


def pandoc_html(pandoc, source, title):
    return subprocess.run(
        [pandoc, "-f", "gfm", "-t", "html5", "-s", "--metadata", "pagetitle=" + title,
         "--metadata", "lang=en", source],
        check=True, capture_output=True, text=True).stdout


def linked(page_html, prefix):
    """Links between the manual's pages name their .md files; the installed pages are .html.
    prefix leads from the page's folder to the pages' folder (the read-me lies above it)."""
    def to_html(match):
        attr, target = match.group(1), match.group(2)
        if re.match(r"^[a-z]+:", target) or target.startswith("#"):
            return match.group(0)
        target = re.sub(r"\.md(?=$|#)", ".html", target)
        if target.split("#")[0] == "readme.html":  # the read-me lies in the help folder
            return '%s="%s"' % (attr, ("../" if not prefix else "") + target)
        return '%s="%s%s"' % (attr, prefix, target)
    return re.sub(r'\b(href|src)="([^"]*)"', to_html, page_html)


def forwarding_page(target):
    quoted = html.escape(target, quote=True)
    return ('<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n'
            '<meta http-equiv="refresh" content="0; url=%s">\n<title>Pelgor help</title>\n'
            '</head>\n<body>\n<p>This subject is in <a href="%s">%s</a>.</p>\n</body>\n</html>\n'
            % (quoted, quoted, quoted))


written = []


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    written.append(os.path.abspath(path))


def drop_stale(stamp):
    """Removes what the last run wrote and this one did not (a page or address since
    dropped), so that the install and the link check see only today's pages. The stamp
    lists what was written."""
    if not os.path.exists(stamp):
        return
    with open(stamp, encoding="utf-8") as listed:
        for line in listed:
            path = line.rstrip("\n")
            if path and path not in written and os.path.isfile(path):
                os.remove(path)


def help_addresses(docs):
    """(address, target) rows: the address below Help/HTML/, the page (and section) of the
    manual it leads to."""
    rows = []
    with open(os.path.join(docs, "help-pages.tsv"), encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            parts = line.split("\t")
            if len(parts) != 2 or not parts[1].split("#")[0].endswith(".md"):
                sys.exit("help-pages.tsv:%d: want ADDRESS TAB PAGE.md[#SECTION]" % number)
            rows.append((parts[0], parts[1]))
    return rows


def man_page(pandoc, sources, name, version, out):
    # pandoc's own Markdown: the man pages' option lists are definition lists
    subprocess.run(
        [pandoc, "-f", "markdown", "-t", "man", "-s", "-M", "title=" + name.upper(), "-M", "section=1",
         "-M", "header=Pelgor manual", "-M", "footer=Pelgor " + version, "-o", out] + sources,
        check=True)


def main():
    pandoc, docs, help_folder, man_folder, version, stamp = sys.argv[1:7]
    pages = os.path.join(help_folder, "HTML")
    os.makedirs(pages, exist_ok=True)
    for name in sorted(os.listdir(docs)):
        if not name.endswith(".md"):
            continue
        source = os.path.join(docs, name)
        with open(source, encoding="utf-8") as f:
            title = title_of(f.read())
        page = pandoc_html(pandoc, source, title)
        if name == "readme.md":
            write(os.path.join(help_folder, "readme.html"), linked(page, "HTML/"))
        else:
            write(os.path.join(pages, name[:-3] + ".html"), linked(page, ""))
    images = os.path.join(docs, "images")
    for name in sorted(os.listdir(images)) if os.path.isdir(images) else []:
        os.makedirs(os.path.join(pages, "images"), exist_ok=True)
        shutil.copyfile(os.path.join(images, name), os.path.join(pages, "images", name))
        written.append(os.path.abspath(os.path.join(pages, "images", name)))
    for address, target in help_addresses(docs):
        file = address.split("?")[0].split("#")[0]
        page, _, section = target.partition("#")
        relative = os.path.relpath(os.path.join(pages, page[:-3] + ".html"),
                                   os.path.dirname(os.path.join(pages, file)))
        write(os.path.join(pages, file), forwarding_page(relative + ("#" + section if section else "")))
    os.makedirs(man_folder, exist_ok=True)
    man = os.path.join(docs, "man")
    man_page(pandoc, [os.path.join(man, "pelgor.md")], "pelgor", version, os.path.join(man_folder, "pelgor.1"))
    man_page(pandoc, [os.path.join(man, "pelgor-cli.md"), os.path.join(docs, "cli.md"),
                      os.path.join(man, "pelgor-cli-see-also.md")], "pelgor-cli", version,
             os.path.join(man_folder, "pelgor-cli.1"))
    drop_stale(stamp)
    with open(stamp, "w", encoding="utf-8") as out:
        out.write("".join(path + "\n" for path in written))


if __name__ == "__main__":
    main()
