#!/usr/bin/env python3
"""Checks the manual's links: every relative link and picture of docs/*.md, and of the
HTML pages made from it (the help folder), leads to a file that is there, and a link to a
section leads to a heading of that page. Web addresses are not fetched.

usage: scripts/check_links.py DOCS_FOLDER [HELP_FOLDER]
"""
import html
import os
import re
import sys
from urllib.parse import unquote

problems = []


def slug(heading):
    """The section name a heading gets on the web page made from it (as GitHub and pandoc's
    gfm reader make it): lower case, punctuation dropped, blanks as hyphens."""
    text = re.sub(r"`|\*|_(?=\w)|(?<=\w)_", "", heading.strip()).lower()
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def markdown_sections(path):
    sections = set()
    fenced = False
    for line in open(path, encoding="utf-8"):
        if line.startswith("```"):
            fenced = not fenced
        if not fenced and re.match(r"#{1,6} ", line):
            sections.add(slug(line.lstrip("#")))
    return sections


def html_sections(path):
    return set(re.findall(r'\bid="([^"]+)"', open(path, encoding="utf-8", errors="replace").read()))


def check(source, target, sections_of):
    if not target or re.match(r"^[a-z][a-z0-9+.-]*:", target):
        return
    file, _, section = target.partition("#")
    file = unquote(file.split("?")[0])
    path = os.path.normpath(os.path.join(os.path.dirname(source), file)) if file else source
    if not os.path.exists(path):
        problems.append("%s: %s leads to no file" % (source, target))
    elif section and os.path.isfile(path) and section not in sections_of(path):
        problems.append("%s: %s names no section of %s" % (source, target, file or "the page"))


def without_code(text):
    text = re.sub(r"^```.*?^```", "", text, flags=re.S | re.M)
    text = re.sub(r"^(?: {4}|\t).*$", "", text, flags=re.M)
    return re.sub(r"`[^`\n]*`", "", text)


def main():
    docs = sys.argv[1]
    folders = sys.argv[1:]
    count = 0
    for root, _, files in os.walk(docs):
        for name in sorted(files):
            if not name.endswith(".md"):
                continue
            path = os.path.join(root, name)
            text = without_code(open(path, encoding="utf-8").read())
            for target in re.findall(r"!?\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)", text):
                count += 1
                check(path, target, lambda p: markdown_sections(p) if p.endswith(".md") else html_sections(p))
    for folder in folders[1:]:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                if not name.endswith(".html"):
                    continue
                path = os.path.join(root, name)
                text = open(path, encoding="utf-8", errors="replace").read()
                targets = re.findall(r'\b(?:href|src)="([^"]*)"', text)
                targets += re.findall(r'http-equiv="refresh" content="\d+; url=([^"]*)"', text)
                for target in targets:
                    count += 1
                    check(path, html.unescape(target), html_sections)
    if problems:
        shown = problems[:40] + (["... and %d more" % (len(problems) - 40)] if len(problems) > 40 else [])
        print("FAIL: broken links\n  " + "\n  ".join(shown))
        return 1
    print("%d links, each leads to its file and section" % count)
    return 0


sys.exit(main())
