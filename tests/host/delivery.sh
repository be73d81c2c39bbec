#!/usr/bin/env bash
# The host's delivery against a loopback stand-in for fleet servers: starts
# tests/fleet/fleet-test-server.py on a free port of 127.0.0.1, and a second one over TLS with a
# certificate nobody trusts, runs HostDeliveryE2E under Wine with their addresses (FLEET_SERVER,
# FLEET_TLS_SERVER), their records folders (FLEET_RECORDS, FLEET_TLS_RECORDS), a port nothing listens on
# (FLEET_DEAD_PORT) and an outbox folder on a full disk (FLEET_FULL_FOLDER: a 64 KB tmpfs filled
# up, when this user may mount one), and stops the servers and unmounts however the run ends.
# Arguments: source folder, build folder.
set -u
source=$1 build=$2
work=$build/host-delivery
servers=()
mounted=""
cleanup() {
  local pid
  for pid in "${servers[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  if [ -n "$mounted" ]; then
    umount "$mounted" 2>/dev/null || echo "could not unmount $mounted" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
rm -rf "$work"
mkdir -p "$work"

# The stand-in is Python; its certificate is made with openssl.
for tool in python3 openssl; do
  if ! command -v "$tool" >/dev/null; then
    [ "$(id -u)" = 0 ] || { echo "$tool is missing; run as root to install it" >&2; exit 1; }
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$tool" >/dev/null
  fi
done
# The system's proxy settings are not the test's: WinHTTP under Wine reads these.
unset http_proxy https_proxy HTTP_PROXY HTTPS_PROXY no_proxy NO_PROXY

# start_server RECORDS PORT_FILE [CERTIFICATE KEY]: starts a stand-in and waits until it listens.
start_server() {
  local records=$1 port_file=$2
  shift 2
  python3 "$source/tests/fleet/fleet-test-server.py" "$records" "$port_file" 600 "$@" &
  servers+=($!)
  for _ in $(seq 100); do
    [ -s "$port_file" ] && return 0
    kill -0 "${servers[-1]}" 2>/dev/null || { echo "the stand-in server did not start" >&2; exit 1; }
    sleep 0.1
  done
  echo "the stand-in server did not listen in 10 s" >&2
  exit 1
}
start_server "$work/records" "$work/port"
openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=127.0.0.1 -days 2 -keyout "$work/key.pem" \
  -out "$work/certificate.pem" >/dev/null 2>&1 || { echo "openssl could not make a certificate" >&2; exit 1; }
start_server "$work/tls-records" "$work/tls-port" "$work/certificate.pem" "$work/key.pem"
dead_port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

full=""
mkdir -p "$work/full"
if mount -t tmpfs -o size=64k tmpfs "$work/full" 2>/dev/null; then
  mounted=$work/full
  mkdir "$work/full/Outbox"
  dd if=/dev/zero of="$work/full/filler" bs=4k 2>/dev/null
  full=Z:$work/full/Outbox
else
  echo "note: no full disk here (mounting a tmpfs needs root); the full-disk test is skipped"
fi

FLEET_SERVER=http://127.0.0.1:$(cat "$work/port") FLEET_TLS_SERVER=https://127.0.0.1:$(cat "$work/tls-port") \
  FLEET_RECORDS=Z:$work/records FLEET_TLS_RECORDS=Z:$work/tls-records FLEET_DEAD_PORT=$dead_port FLEET_FULL_FOLDER=$full \
  "$build/wine-run" "$build/bin/HostDeliveryE2E.exe" --gtest_filter='-RealOcs.*'
