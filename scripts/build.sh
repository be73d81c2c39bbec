#!/usr/bin/env bash
# Installs the packages, configures and builds everything into BUILD_DIR (default: build/).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$ROOT/scripts/setup.sh"
# The configuration's switches: TAVRIN_WERROR=ON makes warnings errors (CI sets it), TAVRIN_UBSAN=ON
# builds the sanitizer configuration (scripts/test-ubsan.sh sets it).
options=(-DTAVRIN_WERROR="${TAVRIN_WERROR:-OFF}" -DTAVRIN_UBSAN="${TAVRIN_UBSAN:-OFF}")
if [ ! -f "$BUILD/build.ninja" ]; then
  # ccache, when the machine has it, shares compiled objects between build folders.
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$ROOT" -B "$BUILD" -G Ninja "${launcher[@]}" "${options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/i686-w64-mingw32.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo
elif ! grep -qx "TAVRIN_WERROR:BOOL=${TAVRIN_WERROR:-OFF}" "$BUILD/CMakeCache.txt" ||
  ! grep -qx "TAVRIN_UBSAN:BOOL=${TAVRIN_UBSAN:-OFF}" "$BUILD/CMakeCache.txt"; then
  cmake -B "$BUILD" "${options[@]}" >/dev/null
fi
cmake --build "$BUILD" -j "$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
"$ROOT/scripts/prefix.sh"
