#!/usr/bin/env bash
# Sets up, builds, simulates the example model with the command-line driver and prints the
# table of its saved values. The run data file and the table go to build/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
mkdir -p build/demo
build/tools/cli/pelgor-cli run testdata/models/population.mdl \
    --run "$PWD/build/demo/population" --table build/demo/population.tab
if command -v column >/dev/null; then
    column -t -s $'\t' build/demo/population.tab
else
    cat build/demo/population.tab
fi
