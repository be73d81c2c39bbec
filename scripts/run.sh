#!/usr/bin/env bash
# Sets up, builds and runs the inventory host under Wine; arguments go to the host.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$ROOT/scripts/build.sh" >&2
start_wineserver
if [ -f "$BUILD/bin/inventory.exe" ]; then
  "$BUILD/wine-run" "$BUILD/bin/inventory.exe" "$@" | tr -d '\r'
  exit "${PIPESTATUS[0]}"
fi
log "the inventory host is not built yet"
