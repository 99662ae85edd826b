#!/usr/bin/env bash
# Configures and builds the whole tree into build/ (Release with assertions kept).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
