#!/usr/bin/env bash
# The host's delivery against a loopback stand-in for fleet servers: starts
# tests/fleet/fleet-test-server.py on a free port of 127.0.0.1, runs HostDeliveryE2E under Wine with
# its address (FLEET_SERVER), its records folder (FLEET_RECORDS) and a port nothing listens on
# (FLEET_DEAD_PORT), and stops the server however the run ends. Arguments: source folder, build
# folder.
set -u
source=$1 build=$2
work=$build/host-delivery
server=""
cleanup() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
rm -rf "$work"
mkdir -p "$work"

if ! command -v python3 >/dev/null; then
  [ "$(id -u)" = 0 ] || { echo "python3 is missing; run as root to install it" >&2; exit 1; }
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends python3 >/dev/null
fi
# The system's proxy settings are not the test's: WinHTTP under Wine reads these.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY no_proxy NO_PROXY

python3 "$source/tests/fleet/fleet-test-server.py" "$work/records" "$work/port" 600 &
server=$!
for _ in $(seq 100); do
  [ -s "$work/port" ] && break
  kill -0 "$server" 2>/dev/null || { echo "the stand-in server did not start" >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/port" ] || { echo "the stand-in server did not listen in 10 s" >&2; exit 1; }
port=$(cat "$work/port")
dead_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

FLEET_SERVER=http://127.0.0.1:$port FLEET_RECORDS=Z:$work/records FLEET_DEAD_PORT=$dead_port \
  "$build/wine-run" "$build/bin/HostDeliveryE2E.exe" --gtest_filter='-RealOcs.*'
