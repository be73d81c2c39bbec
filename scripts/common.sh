# Shared by the set-up, build, test and run scripts. Source it; it sets:
#   ROOT   the repository   BUILD  the build folder (BUILD_DIR or ROOT/build)
#   and the Wine variables for the build's prefix.
set -eu
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build}
export WINEPREFIX=$BUILD/wineprefix
export WINEARCH=win32
export WINEDEBUG=${WINEDEBUG:--all,err+module}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
# The prefix must never pop up a window or ask a question.
unset DISPLAY WAYLAND_DISPLAY

log() { printf '== %s\n' "$*" >&2; }

# Starts one persistent wine server for this shell and stops it when the shell exits. The server
# and the prefix's services are started with every standard handle redirected, so they never hold
# a pipe of the caller (ctest would otherwise wait for them). When a server of the prefix runs
# already (another run's, or one still lingering after a program), this shell uses it and leaves
# it running.
start_wineserver() {
  if wineserver -p </dev/null >/dev/null 2>&1; then
    trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
  fi
  wine cmd /c exit </dev/null >/dev/null 2>&1 || true
}

# The configuration's switches that the caller set, as -D options for cmake: TAVRIN_WERROR=ON makes
# warnings errors (CI sets it), TAVRIN_UBSAN=ON builds the sanitizer configuration
# (scripts/test-ubsan.sh sets it). Given the build folder's CMakeCache.txt, only the switches whose
# value differs from it. A switch left unset is never passed: a build folder keeps what it was
# configured with (a new one gets the default, OFF), so that a run and a test run, which set
# different switches, do not reconfigure and rebuild each other's build.
configure_switches() {
  local cache=${1:-} switch
  for switch in TAVRIN_WERROR TAVRIN_UBSAN; do
    [ -n "${!switch:-}" ] || continue
    if [ -n "$cache" ] && grep -qx "$switch:BOOL=${!switch}" "$cache"; then
      continue
    fi
    echo "-D$switch=${!switch}"
  done
}

# Wine links the user's folders of a prefix (drive_c/users/NAME/Documents, Desktop, Music, ...) to
# the Unix home, and shows those links to programs as plain folders: a walk of the documents
# folder reads the home and, through other prefixes' drive Z:, the whole file system. This
# replaces each such link under the prefix given with a real, empty folder; what the link pointed
# at is left alone.
own_user_folders() {
  local entry
  for entry in "$1"/drive_c/users/*/*; do
    if [ -L "$entry" ]; then
      rm -- "$entry"
      mkdir -- "$entry"
    fi
  done
}
