#!/usr/bin/env bash
# Sets up, builds and runs every test program under Wine; extra arguments go to ctest.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$ROOT/scripts/build.sh"
start_wineserver
cd "$BUILD"
ctest --output-on-failure --timeout 600 "$@"
