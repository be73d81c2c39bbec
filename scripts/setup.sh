#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (as root): the MinGW-w64 cross compiler, Wine,
# CMake, Ninja, GoogleTest's sources and the JSON schema checker of the GLPI test. Does nothing when
# everything is there already.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

packages=(cmake ninja-build googletest wine wine32:i386 wine64 g++-mingw-w64-i686-posix
          nlohmann-json3-dev libcli11-dev libz-mingw-w64-dev python3-jsonschema)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  log "installing: ${missing[*]}"
  [ "$(id -u)" = 0 ] || { echo "run as root to install packages" >&2; exit 1; }
  dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
