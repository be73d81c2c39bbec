#!/usr/bin/env bash
# Uses the installed package as a host project would: compiles every installed header on its own,
# builds examples/consumer with find_package(DataProvider) and the build's toolchain file, and
# runs the program under Wine.
# Arguments: cmake, the cross compiler, source folder, build folder, package folder.
set -eu
cmake=$1 cxx=$2 source=$3 build=$4 package=$5
consumer=$build/consumer

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# Each header alone, from the package's include directory only, warning-free.
include=$package/include/DataProvider
headers=$(cd "$include" && find . -name '*.h' | sed 's|^\./||' | sort)
[ -n "$headers" ] || fail "no headers installed"
for header in $headers; do
  if ! printf '#include "%s"\n' "$header" |
      "$cxx" -std=c++17 -fsyntax-only -Wall -Wextra -Werror -DUNICODE -D_UNICODE \
             -I"$include" -x c++ - 2>"$build/header-check.log"; then
    fail "include/DataProvider/$header does not compile on its own:"
    cat "$build/header-check.log" >&2
  fi
done

rm -rf "$consumer"
"$cmake" -S "$source/examples/consumer" -B "$consumer" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$source/cmake/i686-w64-mingw32.cmake" \
  -DDataProvider_DIR="$package/lib/cmake/DataProvider" >"$consumer.log" 2>&1 ||
  { cat "$consumer.log" >&2; exit 1; }
"$cmake" --build "$consumer" >>"$consumer.log" 2>&1 || { cat "$consumer.log" >&2; exit 1; }
if grep -q 'warning:' "$consumer.log"; then
  fail "the consumer builds with warnings:"
  grep 'warning:' "$consumer.log" >&2
fi

status=0
"$build/wine-run" "$consumer/consumer.exe" >"$consumer/output.txt" 2>&1 || status=$?
output=$(tr -d '\r' <"$consumer/output.txt")
echo "$output"
[ "$status" = 0 ] || fail "consumer.exe exited with $status"
echo "$output" | grep -qxE 'PC type: (Desktop|Laptop)' || fail "no PC type in the consumer's output"
echo "$output" | grep -qxE 'Monitor: [1-9][0-9]*x[1-9][0-9]*' || fail "no monitor in the consumer's output"
exit "$failed"
