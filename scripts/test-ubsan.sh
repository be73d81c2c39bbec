#!/usr/bin/env bash
# The second configuration of the tests: the standard library's assertions (-D_GLIBCXX_ASSERTIONS)
# and undefined behaviour trapping at once (-fsanitize=undefined -fsanitize-undefined-trap-on-error),
# so that an out-of-range index or an overflow stops a test instead of passing by luck. Builds into
# BUILD_DIR (default build-ubsan/, with its own Wine prefix) and runs the test programs that run on
# their own in seconds; the end-to-end programs (the installed package, the host's runs, the 64-bit
# prefix, the benchmark) stay with the main configuration. Extra arguments go to ctest.
set -eu
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
export BUILD_DIR=${BUILD_DIR:-$ROOT/build-ubsan}
export TAVRIN_UBSAN=ON
export BUILD_TARGETS="CoreTests TextTests FormatsTests FrameworkTests ModelTests RegistryTests OSTests FactsTests PathTests SetupTests
  SetupClassTests CfgMgrTests HardwareTreeTests ProviderTests ProviderUnitTests HostUnitTests"
programs=$(echo $BUILD_TARGETS | tr ' ' '|')
exec "$ROOT/scripts/test.sh" -R "^($programs)\$" "$@"
