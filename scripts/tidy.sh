#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy over the product code (native/, provider/, model/,
# framework/, host/, bench/), reading the build's compile database (BUILD/compile_commands.json,
# written when CMake configures). Fails on any finding; extra arguments name the files to check.
#
# The database holds the MinGW-w64 cross compiler's commands. clang understands them once it is told
# the target and shown the cross compiler's C++ library headers, which it does not find by itself
# in Debian's layout (/usr/lib/gcc/i686-w64-mingw32/12-posix: a folder name that is no version).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

tidy=$(command -v clang-tidy-14 || command -v clang-tidy || true)
runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy || true)
if [ -z "$tidy" ] || [ -z "$runner" ]; then
  [ "$(id -u)" = 0 ] || { echo "clang-tidy is missing; run as root to install it" >&2; exit 1; }
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang-tidy >/dev/null
  tidy=$(command -v clang-tidy-14 || command -v clang-tidy)
  runner=$(command -v run-clang-tidy-14 || command -v run-clang-tidy)
fi
[ -f "$BUILD/compile_commands.json" ] || { echo "no $BUILD/compile_commands.json: build first" >&2; exit 1; }

cxx=$(grep -m1 '"command":' "$BUILD/compile_commands.json" | sed 's/.*"command": "\([^ ]*\) .*/\1/')
extra=(-extra-arg-before=--target=i686-w64-mingw32)
while IFS= read -r dir; do
  extra+=(-extra-arg=-isystem"$dir")
done < <(echo | "$cxx" -xc++ -E -v - 2>&1 | sed -n '/#include <...>/,/End of search/p' | grep '/include/c++' | sed 's/^ *//')

cd "$ROOT"
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'native/*.cpp' 'provider/*.cpp' 'model/*.cpp' 'framework/*.cpp' \
                                    'host/*.cpp' 'bench/*.cpp')
fi
log "clang-tidy: ${#files[@]} files"
set +e
"$runner" -clang-tidy-binary "$tidy" -p "$BUILD" -quiet -j "$(nproc)" "${extra[@]}" "${files[@]/#/$ROOT/}" \
  2>&1 | sed 's/\x1b\[[0-9;]*m//g' >"$BUILD/tidy.log"
status=${PIPESTATUS[0]}
set -e
if [ "$status" != 0 ] || grep -qE 'warning:|error:' "$BUILD/tidy.log"; then
  grep -E 'warning:|error:' "$BUILD/tidy.log" | sort -u >&2
  echo "clang-tidy found problems (the whole output: $BUILD/tidy.log)" >&2
  exit 1
fi
echo "tidy: no findings in ${#files[@]} files"
