#!/usr/bin/env bash
# Runs a 32-bit test program in the build's 64-bit Wine prefix (made on first use), where it runs
# under WOW64. Usage: run-in-win64-prefix.sh BUILD_DIR PROGRAM [ARGS...]
set -eu
build=$1
shift
export WINEPREFIX=$build/wineprefix64
export WINEARCH=win64
export WINEDEBUG=${WINEDEBUG:--all,err+module}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
unset DISPLAY WAYLAND_DISPLAY
[ -x /usr/lib/wine/wine64 ] || { echo "wine64 is not installed" >&2; exit 1; }
# The server and the prefix's services must not hold this script's output pipe.
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  wineboot -i </dev/null >/dev/null 2>&1
  wineserver -w
fi
wineserver -p </dev/null >/dev/null 2>&1
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
wine "$@"
