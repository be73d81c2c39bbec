#!/usr/bin/env bash
# Ctrl+C during a long documents walk: the terminal sends SIGINT, which Wine hands to the program
# as a console Ctrl+C event. The installed inventory.exe must report what it cancelled, print
# nothing on standard output and exit with 130.
# Arguments: build folder, package folder.
set -eu
build=$1 package=$2
work=$build/host-interrupt
tree=$work/documents
rm -rf "$work"
mkdir -p "$tree"
trap 'rm -rf "$work"' EXIT

# 300 folders of 100 files; given to the program as a Unix path.
for folder in $(seq 0 299); do
  mkdir "$tree/d$folder"
  (cd "$tree/d$folder" && touch $(seq -f 'f%g.txt' 0 99))
done

"$build/wine-run" "$package/bin/inventory.exe" --json --only documents --documents "$tree" \
  >"$work/out" 2>"$work/err" &
pid=$!

# Interrupt once the walk is under way: the program then holds folders of the tree open.
walking=0
for _ in $(seq 1 1500); do
  if ls -l "/proc/$pid/fd" 2>/dev/null | grep -q "$tree/"; then
    walking=1
    break
  fi
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.01
done
[ "$walking" = 1 ] && kill -INT "$pid"
status=0
wait "$pid" || status=$?

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }
[ "$walking" = 1 ] || fail "the walk was never seen under way"
[ "$status" = 130 ] || fail "exit code $status, expected 130"
[ ! -s "$work/out" ] || fail "standard output is not empty: $(head -c 200 "$work/out")"
err=$(tr -d '\r' <"$work/err")
echo "$err"
echo "$err" | grep -qxE 'inventory: cancelled while collecting user documents \([1-9][0-9]* entries visited\): Ctrl\+C was pressed; nothing was printed' ||
  fail "standard error does not report the cancelled walk"
exit "$failed"
