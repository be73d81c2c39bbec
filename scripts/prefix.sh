#!/usr/bin/env bash
# Creates the build's own 32-bit Wine prefix, without prompts or dialogs, once; its user's folders
# are real folders inside it, also in a prefix made before they were.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  log "creating Wine prefix $WINEPREFIX"
  mkdir -p "$BUILD"
  wineboot -i </dev/null >/dev/null 2>&1
  # A crashing program ends with its exit code instead of opening the crash dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
    </dev/null >/dev/null 2>&1
  wineserver -w
fi
# Without this, the host's documents section walks the Unix home and whatever it reaches.
own_user_folders "$WINEPREFIX"
