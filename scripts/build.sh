#!/usr/bin/env bash
# Installs the packages, configures and builds into BUILD_DIR (default: build/): everything, or the
# targets BUILD_TARGETS names (with what they depend on).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

"$ROOT/scripts/setup.sh"
# TAVRIN_WERROR and TAVRIN_UBSAN reach the configuration only when set (configure_switches).
if [ ! -f "$BUILD/build.ninja" ]; then
  mapfile -t options < <(configure_switches)
  # ccache, when the machine has it, shares compiled objects between build folders.
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  cmake -S "$ROOT" -B "$BUILD" -G Ninja "${launcher[@]}" "${options[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/i686-w64-mingw32.cmake" -DCMAKE_BUILD_TYPE=RelWithDebInfo
else
  mapfile -t options < <(configure_switches "$BUILD/CMakeCache.txt")
  if [ ${#options[@]} -gt 0 ]; then
    cmake -B "$BUILD" "${options[@]}" >/dev/null
  fi
fi
cmake --build "$BUILD" -j "$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
"$ROOT/scripts/prefix.sh"
