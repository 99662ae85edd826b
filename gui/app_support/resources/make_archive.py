#!/usr/bin/env python3
"""Writes the resource archive from the members given, the cursor files that
make_cursors.py draws and the bitmap pictures make_sketch_pictures.py draws, byte for
byte the same on every build (fixed order, times and attributes), and a header with the
archive's MD5 digest.

usage: make_archive.py ARCHIVE HEADER MEMBER...
"""
import hashlib
import os
import sys
import zipfile

sys.dont_write_bytecode = True  # nothing is written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_cursors  # noqa: E402
import make_sketch_pictures  # noqa: E402


def main():
    archive, header, members = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(os.path.dirname(archive) or ".", exist_ok=True)
    os.makedirs(os.path.dirname(header) or ".", exist_ok=True)
    temp = archive + ".tmp"
    contents = {}
    for path in members:
        with open(path, "rb") as f:
            contents[os.path.basename(path)] = f.read()
    contents.update(make_cursors.cursor_members())
    contents.update(make_sketch_pictures.picture_members())
    with zipfile.ZipFile(temp, "w", zipfile.ZIP_DEFLATED) as zf:
        for name in sorted(contents):
            info = zipfile.ZipInfo(name, date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            info.create_system = 3
            zf.writestr(info, contents[name], compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
    os.replace(temp, archive)
    with open(archive, "rb") as f:
        digest = hashlib.md5(f.read()).hexdigest()
    text = ("// Generated with the resource archive: its MD5 digest.\n#pragma once\n\n"
            f'constexpr char pelgor_archive_digest[] = "{digest}";\n')
    old = open(header).read() if os.path.exists(header) else None
    if old != text:
        with open(header, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
