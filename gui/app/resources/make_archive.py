#!/usr/bin/env python3
"""Writes the resource archive from the members given, byte for byte the same on every
build (fixed order, times and attributes), and a header with the archive's MD5 digest.

usage: make_archive.py ARCHIVE HEADER MEMBER...
"""
import hashlib
import os
import sys
import zipfile


def main():
    archive, header, members = sys.argv[1], sys.argv[2], sys.argv[3:]
    os.makedirs(os.path.dirname(archive) or ".", exist_ok=True)
    os.makedirs(os.path.dirname(header) or ".", exist_ok=True)
    temp = archive + ".tmp"
    with zipfile.ZipFile(temp, "w", zipfile.ZIP_DEFLATED) as zf:
        for path in sorted(members, key=os.path.basename):
            info = zipfile.ZipInfo(os.path.basename(path), date_time=(1980, 1, 1, 0, 0, 0))
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            info.create_system = 3
            with open(path, "rb") as f:
                zf.writestr(info, f.read(), compress_type=zipfile.ZIP_DEFLATED, compresslevel=9)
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
