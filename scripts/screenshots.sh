#!/usr/bin/env bash
# Makes the pictures of the manual (docs/images/*.png) from the real program on the shipped
# fixtures, under a private X server: run it again when a window the pages show changes.
# usage: scripts/screenshots.sh [OUT_FOLDER]    (default docs/images)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/docs/images}")
[ -x "$root/build/gui/app/pelgor" ] || "$root/scripts/build.sh"
PYTHONPATH="$root/gui/app/tests/a11y" "$root/scripts/xvfb-test.sh" /usr/bin/python3 -B -s \
    "$root/scripts/screenshots.py" --build "$root/build" --testdata "$root/testdata" \
    --shots "$root/build/screenshots" -- "$out"
