#!/usr/bin/env bash
# The host against a real OCS Inventory server (tests/fleet/ocs-server.sh, on free ports of
# 127.0.0.1; installed on first use, as root). The server's files are in a temporary folder of the
# run's own, which its processes (www-data when started by root) can reach wherever the checkout
# lies; the server is stopped and the folder removed however the run ends. The machine's own
# services are never touched.
#
# 1. The transport and the outbox: HostDeliveryE2E's RealOcs test sends a copy of
#    tests/fleet/samples/pc1.xml under a device id of its own; the database must hold that computer.
# 2. The installed inventory.exe with its own OCS report (helper: ocs-host-e2e.py), in the build's
#    prefix with uninstall entries of the test's own (hostile names among them):
#    - its --format ocs report is well-formed XML that carries the hostile names safely;
#    - a run with --server exits 0, and the server holds one computer of the machine's name, OS,
#      memory and processor count, with its applications, monitors, MAC addresses and drives;
#    - a second run, with one more application, updates that computer (same row, later LASTCOME,
#      the new application) rather than adding one;
#    - with the server stopped a run exits 4 and keeps its report in the outbox; with the server
#      started again the next run sends the kept report and its own, and the outbox is empty.
# The server's data folder is new each run, so the database holds this run's computers only.
# The device id kept in the prefix (HKLM\SOFTWARE\Tavrin\Inventory, DeviceIdTime) is deleted at the
# start and at the end: the first run must make it, the later ones reuse it, and an id left by an
# earlier run (or by scripts/run.sh) would skip the making and name no computer of this database.
# Arguments: source folder, build folder.
set -u
source=$1 build=$2
rig=$source/tests/fleet/ocs-server.sh
helper=$source/tests/host/ocs-host-e2e.py
server_root=$(mktemp -d "${TMPDIR:-/tmp}/ocs-delivery.XXXXXX")
# The server's processes pass through this folder to their log.
chmod 755 "$server_root"
dir=$server_root/server
work=$build/ocs-host
key='HKLM\SOFTWARE\Tavrin\Inventory'
started=0
registered=0
wine() { "$build/wine-run" "$@"; }
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
forget_device_id() { wine reg delete "$key" /v DeviceIdTime /f /reg:64 >/dev/null 2>&1 || true; }
device_id_time() { wine reg query "$key" /v DeviceIdTime /reg:64 2>/dev/null | tr -d '\r' | awk '/DeviceIdTime/ {print $3}'; }
cleanup() {
  if [ "$started" = 1 ]; then
    "$rig" stop "$dir" >/dev/null 2>&1 || echo "the OCS server did not stop cleanly" >&2
  fi
  rm -rf "$server_root"
  if [ "$registered" = 1 ]; then
    python3 "$helper" unreg "$work/remove.reg" && wine regedit /S "$(windows_path "$work/remove.reg")"
    forget_device_id
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY no_proxy NO_PROXY

failed=0
fail() {
  echo "FAIL: $*" >&2
  failed=1
}

rm -rf "$work"
mkdir -p "$dir" "$work/outbox"
start_server() {
  started=1
  "$rig" start "$dir" >"$build/ocs-delivery.log" 2>&1 || { cat "$build/ocs-delivery.log" >&2; exit 1; }
}
start_server
# shellcheck disable=SC1091
source "$dir/ports.env"

# 1. The transport and the outbox, with the sample.
device_id="DELIVERY-TEST-$(date -u +%Y-%m-%d-%H-%M-%S)"
OCS_URL=$OCS_URL OCS_SAMPLE=Z:$source/tests/fleet/samples/pc1.xml OCS_DEVICEID=$device_id \
  wine "$build/bin/HostDeliveryE2E.exe" --gtest_filter='RealOcs.*' || exit 1

rows=$("$rig" sql "$dir" "SELECT NAME, USERAGENT FROM hardware WHERE DEVICEID = '$device_id'")
echo "hardware row of $device_id: $rows"
expected=$(printf 'FLEET-PC1\tDataProvider-Inventory_v')
case "$rows" in
"$expected"*) ;;
*) echo "FAIL: the server holds no computer $device_id sent by the host" >&2; exit 1 ;;
esac
[ "$(printf '%s\n' "$rows" | wc -l)" = 1 ] || { echo "FAIL: more than one row for $device_id" >&2; exit 1; }
echo "the OCS server stored the host's report"

# 2. The host's own report.
sections=identity,machine,firmware,monitors,devices,network,storage,applications
inventory() { wine "$build/package/bin/inventory.exe" --only "$sections" "$@"; }
register() { # register FILE [--second]
  python3 "$helper" reg "$work/$1" "${@:2}" || exit 1
  registered=1
  wine regedit /S "$(windows_path "$work/$1")" || { echo "FAIL: regedit did not import $1" >&2; exit 1; }
}
# send NAME EXPECTED-EXIT-CODE: a run with the server; its standard error in $work/NAME.err.
send() {
  local status=0
  inventory --server "$OCS_URL" --outbox "$work/outbox" >"$work/$1.out" 2>"$work/$1.err" || status=$?
  tr -d '\r' <"$work/$1.err" >"$work/$1.log"
  echo "$1: exit $status; $(tr '\n' ' ' <"$work/$1.log")"
  [ "$status" = "$2" ] || fail "$1: exit code $status, expected $2"
  [ ! -s "$work/$1.out" ] || fail "$1: a run that sends prints nothing, but printed $(head -c 200 "$work/$1.out")"
}
# facts NAME: the JSON report of the machine as it is now, for the checks of the database.
facts() { inventory --format json >"$work/$1.json" 2>/dev/null || fail "the JSON report of $1 failed"; }
# stored FACTS: the database against the facts; sets hardware and lastcome.
stored() {
  local status=0
  python3 "$helper" check-db "$rig" "$dir" "$work/$1.json" "$id" >"$work/$1.db" || status=$?
  cat "$work/$1.db"
  [ "$status" = 0 ] || return 1
  read -r _ hardware lastcome_date lastcome_time < <(tail -n 1 "$work/$1.db")
  lastcome="$lastcome_date $lastcome_time"
}
kept() { find "$work/outbox" -maxdepth 1 -name 'report-*.ocs' | wc -l; }

forget_device_id
register first.reg
inventory --format ocs >"$work/report.xml" 2>"$work/report.err" || fail "--format ocs failed: $(cat "$work/report.err")"
id=$(python3 "$helper" check-xml "$work/report.xml") || exit 1
echo "the --format ocs report is well-formed; its device id: $id"
made=$(device_id_time)
case "$id" in
?*-"$made") [ -n "$made" ] || fail "the run kept no device id in $key" ;;
*) fail "the device id $id does not end in the time part kept in the registry ($made)" ;;
esac

facts first
send first 0
grep -q "^inventory: sent to $OCS_URL (OCS: NO_ACCOUNT_UPDATE)$" "$work/first.log" ||
  fail "first: standard error does not say the report was sent to a server that did not know the computer"
stored first || exit 1
first_hardware=$hardware first_lastcome=$lastcome

# The same computer again, one application more and a second later.
register second.reg --second
facts second
sleep 1
send second 0
grep -q "^inventory: sent to $OCS_URL (OCS: ACCOUNT_UPDATE)$" "$work/second.log" ||
  fail "second: standard error does not say the report updated a known computer"
stored second || exit 1
[ "$hardware" = "$first_hardware" ] || fail "second: the computer is row $hardware now, was $first_hardware"
[[ "$lastcome" > "$first_lastcome" ]] || fail "second: LASTCOME stayed $lastcome (first run: $first_lastcome)"
echo "second run: row $hardware, LASTCOME $first_lastcome -> $lastcome"

# The server down: the report is kept.
"$rig" stop "$dir" >/dev/null 2>&1 || fail "the server did not stop"
send down 4
[ "$(kept)" = 1 ] || fail "down: $(kept) reports in the outbox, expected 1"
grep -q "report-.*\.ocs" "$work/down.log" || fail "down: standard error does not name the kept report"

# The server up again: the kept report goes first, then the run's own; the outbox empties.
start_server
sleep 1
send again 0
grep -q "^inventory: sent the kept report .*report-.*\.ocs to $OCS_URL (OCS: ACCOUNT_UPDATE)$" "$work/again.log" ||
  fail "again: standard error does not say that the kept report was sent"
grep -q "^inventory: sent to $OCS_URL (OCS: ACCOUNT_UPDATE)$" "$work/again.log" ||
  fail "again: standard error does not say that the run's own report was sent"
[ "$(kept)" = 0 ] || fail "again: $(kept) reports left in the outbox"
stored second || exit 1
[ "$hardware" = "$first_hardware" ] || fail "again: the computer is row $hardware now, was $first_hardware"
echo "after the outbox emptied: row $hardware, LASTCOME $lastcome"
again=$(device_id_time)
[ "$again" = "$made" ] || fail "the device id's time part changed from $made to $again"
exit "$failed"
