#!/usr/bin/env bash
# Configures the tree into build/ (Release with assertions kept) and builds the targets
# named, or the whole tree when none is named: usage: scripts/build.sh [TARGET...]
# Every caller configures alike, so a later build of more targets in the same tree builds
# only what is still missing.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ $# -gt 0 ]; then
    cmake --build build --target "$@"
else
    cmake --build build
fi
