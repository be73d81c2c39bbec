#!/usr/bin/env bash
# scripts/build.sh passes the configuration's switches (TAVRIN_WERROR, TAVRIN_UBSAN) to cmake only
# when the caller set them and they differ from the build folder's configuration, so that
# scripts/run.sh after `TAVRIN_WERROR=ON scripts/test.sh` does not reconfigure and rebuild
# everything, while CI's explicit TAVRIN_WERROR=ON still reaches a folder configured without it.
# Argument: source folder.
set -eu
root=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

# Usage: check EXPECTED CACHE [NAME=VALUE...]: the options configure_switches gives for that cache
# file (empty: a new build folder) with only these switches set.
check() {
  local expected=$1 cache=$2 actual
  shift 2
  actual=$(env -u TAVRIN_WERROR -u TAVRIN_UBSAN "$@" \
    bash -c 'source "$1/scripts/common.sh"; configure_switches "$2" | paste -sd " "' - "$root" "$cache")
  if [ "$actual" != "$expected" ]; then
    echo "FAIL: ${*:-no switch set}, cache '${cache:-none}': '$actual', expected '$expected'" >&2
    failed=1
  fi
}

cache=$work/CMakeCache.txt
printf '%s\n' 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' 'TAVRIN_WERROR:BOOL=ON' 'TAVRIN_UBSAN:BOOL=OFF' >"$cache"
check "" "$cache"
check "" "$cache" TAVRIN_WERROR=ON
check "" "$cache" TAVRIN_WERROR=ON TAVRIN_UBSAN=OFF
check "-DTAVRIN_WERROR=OFF" "$cache" TAVRIN_WERROR=OFF
check "-DTAVRIN_UBSAN=ON" "$cache" TAVRIN_UBSAN=ON
check "-DTAVRIN_WERROR=OFF -DTAVRIN_UBSAN=ON" "$cache" TAVRIN_WERROR=OFF TAVRIN_UBSAN=ON
check "" "$cache" TAVRIN_WERROR=
# A new build folder: only what was set.
check "" ""
check "-DTAVRIN_WERROR=ON" "" TAVRIN_WERROR=ON
check "-DTAVRIN_WERROR=OFF -DTAVRIN_UBSAN=ON" "" TAVRIN_WERROR=OFF TAVRIN_UBSAN=ON
exit "$failed"
