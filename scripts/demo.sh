#!/usr/bin/env bash
# Sets up, builds and runs the command-line driver on the example model.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
build/tools/cli/pelgor-cli check testdata/models/population.mdl
