#!/usr/bin/env bash
# Sets up, builds, simulates the example model with the command-line driver and prints the
# table of its saved values, then shows a model in the GUI: in a window when a display is
# there, else as a screenshot. The run data file, the table and the screenshot go to
# build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
# Only what the demo runs: the two programs (with their libraries and the build's own
# tools), the language string file, the resource archive, the struxel library and the help
# pages the GUI opens. scripts/test.sh builds the rest, tests included, in the same tree.
scripts/build.sh pelgor-cli pelgor language_file resource_archive struxel_library help_pages
mkdir -p build/demo
build/tools/cli/pelgor-cli run testdata/models/population.mdl \
    --run "$PWD/build/demo/population" --table build/demo/population.tab
if command -v column >/dev/null; then
    column -t -s $'\t' build/demo/population.tab
else
    cat build/demo/population.tab
fi

# The GUI opens a copy: closing a model writes its settings section back.
cp testdata/models/gui_inventory.mdl build/demo/inventory.mdl
if [ -n "${DISPLAY:-}" ]; then
    echo "Opening build/demo/inventory.mdl in pelgor (close the window to end)"
    build/gui/app/pelgor "$PWD/build/demo/inventory.mdl"
else
    echo "No display: taking a screenshot of pelgor showing the model instead"
    scripts/screenshot.sh build/demo/inventory.mdl build/demo/inventory.png
fi
