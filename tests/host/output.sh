#!/usr/bin/env bash
# A report that cannot be written is no success: standard output on a full disk (/dev/full) or
# closed altogether makes the installed inventory.exe say so on standard error and exit with 1; a
# reader that went away (a closed pipe) gives exit code 1 without a message.
# Arguments: build folder, package folder.
set -u
build=$1 package=$2
work=$build/host-output
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"' EXIT
inventory() { "$build/wine-run" "$package/bin/inventory.exe" --only machine "$@"; }

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# A full disk.
status=0
inventory >/dev/full 2>"$work/err" || status=$?
err=$(tr -d '\r' <"$work/err")
echo "full disk: exit $status; $err"
[ "$status" = 1 ] || fail "full disk: exit code $status, expected 1"
echo "$err" | grep -q '^inventory: error: the report could not be written - .*(HRESULT 0x80070070)$' ||
  fail "full disk: standard error does not say the report was not written"

# A closed standard output; --help and --version write to it too.
for arguments in "" "--help" "--version"; do
  status=0
  inventory $arguments >&- 2>"$work/err" || status=$?
  err=$(tr -d '\r' <"$work/err")
  echo "closed output ${arguments:-(report)}: exit $status; $err"
  [ "$status" = 1 ] || fail "closed output ${arguments}: exit code $status, expected 1"
  echo "$err" | grep -q '^inventory: error: the report could not be written - ' ||
    fail "closed output ${arguments}: standard error does not say the report was not written"
done

# A reader that has gone before the report comes.
status=0
inventory 2>"$work/err" | true
status=${PIPESTATUS[0]}
echo "closed pipe: exit $status"
[ "$status" = 1 ] || fail "closed pipe: exit code $status, expected 1"
[ ! -s "$work/err" ] || fail "closed pipe: standard error is not empty: $(head -c 300 "$work/err")"

# And a report that could be written is still a success.
status=0
inventory >"$work/out" 2>"$work/err" || status=$?
[ "$status" = 0 ] || fail "file: exit code $status, expected 0: $(head -c 300 "$work/err")"
grep -q '^Machine' "$work/out" || fail "file: no report"
exit "$failed"
