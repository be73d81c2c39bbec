#!/usr/bin/env bash
# Fuzzes the parsers of outside bytes (native/formats/, and the host's host/delivery/) with
# libFuzzer, under AddressSanitizer and UndefinedBehaviorSanitizer. They are pure code, so they
# build natively with clang, beside the checks of tests/formats/FormatsInvariants.h and
# tests/fuzz/DeliveryInvariants.h, into BUILD_DIR (default build-fuzz/): one target per parser,
# each seeded by its corpus in tests/fuzz/corpus/TARGET:
#   smbios, edid, registry    the firmware tables, monitor blocks and registry data (native/formats)
#   ocs-reply, glpi-answer    the fleet servers' answers (ServerAnswer)
#   zlib                      the inflating of a server's body within a bound (Zlib)
#   outbox-name               the names of the files in the outbox folder (OutboxName)
#   device-id                 the machine's ids read back from the registry (DeviceIdText)
#   server-url                the server URL (ServerUrl, UrlParts)
#
#   scripts/fuzz.sh [TARGET...]               the short pass CI runs: a fixed number of runs from
#                                             a fixed seed, starting from the checked-in corpus
#   scripts/fuzz.sh --long [SECONDS] [TARGET...]
#                                             SECONDS per target (default 600), one process each;
#                                             the inputs it finds stay in BUILD_DIR/corpus/TARGET
#   scripts/fuzz.sh --runs N ...              another number of runs for the short pass (the same
#                                             for every target)
#   ... -- FLAGS                              more libFuzzer flags (-jobs=2, -max_len=4096, ...)
#
# A failing input is written to BUILD_DIR/crashes/TARGET/ and the script fails. Installs clang,
# libFuzzer's run-time, and the native zlib and nlohmann-json the delivery's parsers use when they
# are missing (as root).
set -eu
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD_DIR:-$ROOT/build-fuzz}
log() { printf '== %s\n' "$*" >&2; }

# The short pass's runs per target: a few seconds each. The answers' targets run the JSON and XML
# readers several times an input, so they take fewer.
declare -A short_runs=([smbios]=300000 [edid]=300000 [registry]=300000 [ocs-reply]=50000 [glpi-answer]=20000
                       [zlib]=300000 [outbox-name]=100000 [device-id]=100000 [server-url]=50000)
runs=""
long=""
targets=()
extra=()
while [ $# -gt 0 ]; do
  case "$1" in
    --long)
      long=600
      if [ $# -gt 1 ] && [[ "$2" =~ ^[0-9]+$ ]]; then long=$2; shift; fi ;;
    --runs) runs=$2; shift ;;
    --) shift; extra=("$@"); break ;;
    smbios|edid|registry|ocs-reply|glpi-answer|zlib|outbox-name|device-id|server-url) targets+=("$1") ;;
    *) echo "usage: scripts/fuzz.sh [--long [SECONDS]] [--runs N] [TARGET...] [-- libFuzzer flags]" >&2
       exit 2 ;;
  esac
  shift
done
[ ${#targets[@]} -gt 0 ] || targets=(smbios edid registry ocs-reply glpi-answer zlib outbox-name device-id server-url)

# clang, and the libFuzzer run-time of its version (Debian keeps it in libclang-rt-N-dev).
clang=$(command -v clang++ || true)
if [ -z "$clang" ]; then
  [ "$(id -u)" = 0 ] || { echo "clang is missing; run as root to install it" >&2; exit 1; }
  log "installing clang"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang >/dev/null
  clang=$(command -v clang++)
fi
fuzzer_library="$("$clang" -print-resource-dir)/lib/linux/libclang_rt.fuzzer-x86_64.a"
if [ ! -f "$fuzzer_library" ]; then
  [ "$(id -u)" = 0 ] || { echo "libFuzzer ($fuzzer_library) is missing; run as root to install it" >&2; exit 1; }
  major=$("$clang" -dumpversion | cut -d. -f1)
  log "installing libclang-rt-$major-dev (libFuzzer)"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "libclang-rt-$major-dev" >/dev/null
fi

# The delivery's parsers inflate with zlib and read JSON with nlohmann-json: the build machine's own.
missing=()
[ -f /usr/include/zlib.h ] || missing+=(zlib1g-dev)
[ -f /usr/include/nlohmann/json.hpp ] || missing+=(nlohmann-json3-dev)
if [ ${#missing[@]} -gt 0 ]; then
  [ "$(id -u)" = 0 ] || { echo "${missing[*]} missing; run as root to install" >&2; exit 1; }
  log "installing ${missing[*]}"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing[@]}" >/dev/null
fi

# Build: every object once, then one program per target.
flags=(-std=c++17 -g -O1 -Wall -Wextra -Werror -D_GLIBCXX_ASSERTIONS -I"$ROOT"
       -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all)
mkdir -p "$BUILD/obj"
objects=()
sources=("$ROOT"/native/formats/*.cpp "$ROOT/tests/formats/FormatsInvariants.cpp" "$ROOT/tests/fuzz/DeliveryInvariants.cpp")
for name in ServerAnswer Zlib OutboxName DeviceIdText FleetFormat UrlParts ServerUrl; do
  sources+=("$ROOT/host/delivery/$name.cpp")
done
for source in "${sources[@]}"; do
  object="$BUILD/obj/$(basename "$source" .cpp).o"
  if [ ! -f "$object" ] || [ "$source" -nt "$object" ] || [ "$ROOT/scripts/fuzz.sh" -nt "$object" ] ||
     [ -n "$(find "$ROOT/native/formats" "$ROOT/tests/formats" "$ROOT/host/delivery" "$ROOT/tests/fuzz" \
             -name '*.h' -newer "$object")" ]; then
    "$clang" "${flags[@]}" -c "$source" -o "$object"
  fi
  objects+=("$object")
done
declare -A checks=([smbios]=SmbiosInputProblems [edid]=EdidInputProblems [registry]=RegistryInputProblems
                   [ocs-reply]=OcsReplyInputProblems [glpi-answer]=GlpiAnswerInputProblems
                   [zlib]=ZlibInputProblems [outbox-name]=OutboxNameInputProblems
                   [device-id]=DeviceIdInputProblems [server-url]=ServerUrlInputProblems)
for target in "${targets[@]}"; do
  "$clang" "${flags[@]}" -DFUZZ_CHECK="${checks[$target]}" "$ROOT/tests/fuzz/FuzzTarget.cpp" "${objects[@]}" \
    -lz -o "$BUILD/$target-fuzz"
done

# Run, in the build folder (libFuzzer's -jobs writes its logs into the current one). New inputs go
# to the first corpus folder named, never to the checked-in one.
cd "$BUILD"
passed=0
failed=0
for target in "${targets[@]}"; do
  mkdir -p "$BUILD/crashes/$target"
  if [ -n "$long" ]; then
    work="$BUILD/corpus/$target"
    mkdir -p "$work"
    limits=(-max_total_time="$long")
    log "fuzzing $target for $long s (found inputs: $work)"
  else
    work="$BUILD/short/$target"
    rm -rf "$work" && mkdir -p "$work"
    limits=(-runs="${runs:-${short_runs[$target]}}" -seed=1)
    log "fuzzing $target: ${runs:-${short_runs[$target]}} runs"
  fi
  started=$SECONDS
  if ! "$BUILD/$target-fuzz" "${limits[@]}" -max_len=4096 -print_final_stats=1 \
      -artifact_prefix="$BUILD/crashes/$target/" "${extra[@]}" "$work" "$ROOT/tests/fuzz/corpus/$target" \
      >"$BUILD/$target.log" 2>&1; then
    failed=$((failed + 1))
    tail -n 40 "$BUILD/$target.log" >&2
    echo "fuzz: $target failed; the input is in $BUILD/crashes/$target/, the whole output in $BUILD/$target.log" >&2
    continue
  fi
  executed=$(awk '/^stat::number_of_executed_units:/ { print $2 }' "$BUILD/$target.log")
  memory=$(awk '/^stat::peak_rss_mb:/ { print $2 }' "$BUILD/$target.log")
  coverage=$(grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' "$BUILD/$target.log" | tail -n 1)
  passed=$((passed + 1))
  echo "fuzz: $target passed: $executed inputs in $((SECONDS - started)) s, $coverage, peak $memory MB"
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" = 0 ]
