#!/usr/bin/env bash
# Takes a screenshot of pelgor showing a model, under a private X server (no display of
# your own needed): usage: scripts/screenshot.sh MODEL OUT.png
# The model is opened from a temporary copy, so the file given is never changed.
set -euo pipefail
if [ "${1:-}" = "--inner" ]; then
    pelgor=$2 model=$3 out=$4
    work=$PELGOR_TEST_WORK_DIR
    name=$(basename "$model")
    cp "$model" "$work/$name"
    openbox >/dev/null 2>&1 &
    sleep 0.5
    "$pelgor" "$work/$name" >/dev/null 2>&1 &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name "$name" | head -1)
    # wait until two screenshots in a row are the same
    for i in $(seq 1 100); do
        sleep 0.3
        import -window "$window" "$work/shot.png" 2>/dev/null || continue
        if [ -f "$work/previous.png" ] &&
           [ "$(compare -metric AE "$work/previous.png" "$work/shot.png" null: 2>&1)" = "0" ]; then
            break
        fi
        cp "$work/shot.png" "$work/previous.png"
    done
    cp "$work/shot.png" "$out"
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key alt+F4
    wait "$pid" || true
    exit 0
fi
[ $# = 2 ] || { echo "usage: $0 MODEL OUT.png" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
model=$(realpath "$1")
out=$(realpath -m "$2")
[ -x "$root/build/gui/app/pelgor" ] || "$root/scripts/build.sh"
"$root/scripts/xvfb-test.sh" "$root/scripts/screenshot.sh" --inner "$root/build/gui/app/pelgor" "$model" "$out"
echo "$out"
