#!/usr/bin/env bash
# The host's transport and outbox against a real OCS Inventory server (tests/fleet/ocs-server.sh,
# on free ports of 127.0.0.1, every file under the build folder; installed on first use, as
# root): HostDeliveryE2E's RealOcs test sends a copy of tests/fleet/samples/pc1.xml under a device
# id of its own, then this script checks that the server's database holds that computer. The
# server is stopped however the run ends; the machine's own services are never touched.
# Arguments: source folder, build folder.
set -u
source=$1 build=$2
rig=$source/tests/fleet/ocs-server.sh
dir=$build/ocs-delivery
started=0
cleanup() {
  if [ "$started" = 1 ]; then
    "$rig" stop "$dir" >/dev/null 2>&1 || echo "the OCS server did not stop cleanly" >&2
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY no_proxy NO_PROXY

# The server's processes run as www-data when started by root: they pass through these folders.
mkdir -p "$dir"
chmod o+x "$build" "$dir" 2>/dev/null || true
started=1
"$rig" start "$dir" >"$build/ocs-delivery.log" 2>&1 || { cat "$build/ocs-delivery.log" >&2; exit 1; }
# shellcheck disable=SC1091
source "$dir/ports.env"

device_id="DELIVERY-TEST-$(date -u +%Y-%m-%d-%H-%M-%S)"
OCS_URL=$OCS_URL OCS_SAMPLE=Z:$source/tests/fleet/samples/pc1.xml OCS_DEVICEID=$device_id \
  "$build/wine-run" "$build/bin/HostDeliveryE2E.exe" --gtest_filter='RealOcs.*' || exit 1

rows=$("$rig" sql "$dir" "SELECT NAME, USERAGENT FROM hardware WHERE DEVICEID = '$device_id'")
echo "hardware row of $device_id: $rows"
expected=$(printf 'FLEET-PC1\tDataProvider-Inventory_v')
case "$rows" in
"$expected"*) ;;
*) echo "FAIL: the server holds no computer $device_id sent by the host" >&2; exit 1 ;;
esac
[ "$(printf '%s\n' "$rows" | wc -l)" = 1 ] || { echo "FAIL: more than one row for $device_id" >&2; exit 1; }
echo "the OCS server stored the host's report"
