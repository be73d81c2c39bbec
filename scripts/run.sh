#!/usr/bin/env bash
# Sets up, builds and runs the inventory host under Wine; arguments go to the host. Only the host
# and what it needs are built: the test programs are left to scripts/test.sh.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

BUILD_TARGETS=inventory "$ROOT/scripts/build.sh" >&2
start_wineserver
if [ -f "$BUILD/bin/inventory.exe" ]; then
  "$BUILD/wine-run" "$BUILD/bin/inventory.exe" "$@" | tr -d '\r'
  exit "${PIPESTATUS[0]}"
fi
log "the inventory host is not built yet"
