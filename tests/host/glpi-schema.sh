#!/usr/bin/env bash
# The installed inventory.exe's GLPI documents against GLPI's public inventory schema
# (../shared/fleet/glpi-inventory.schema.json beside the source folder, JSON Schema draft-07),
# checked with Debian's python3-jsonschema, formats included: the whole inventory, one made with
# --only (partial), and one holding an uninstall entry of the user's whose name has markup, control
# characters and an unpaired surrogate and whose publisher is a million characters long, written
# with regedit for the run and deleted after it.
# The schema is GLPI_SCHEMA when set, otherwise shared/fleet/glpi-inventory.schema.json in the
# nearest folder above the source folder that has it (the project's checkout keeps it beside the
# clone, never inside). Without it the test is skipped (exit 77), saying where it looked.
# Arguments: source folder, build folder, package folder.
set -u
source=$1 build=$2 package=$3
schema=${GLPI_SCHEMA:-}
if [ -z "$schema" ]; then
  folder=$(cd "$source/.." && pwd)
  while :; do
    if [ -f "$folder/shared/fleet/glpi-inventory.schema.json" ]; then
      schema=$folder/shared/fleet/glpi-inventory.schema.json
      break
    fi
    [ "$folder" = / ] && break
    folder=$(dirname "$folder")
  done
  if [ -z "$schema" ]; then
    echo "SKIP: GLPI's inventory schema is not in shared/fleet above $source; set GLPI_SCHEMA to check the documents against it" >&2
    exit 77
  fi
fi
work=$build/host-glpi-schema
entry='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\TavrinGlpiSchemaHostile'
# A fleet document names the machine's device id, which the first run makes and keeps in the
# registry: one this script made is removed again, one that was there stays.
ids='HKLM\SOFTWARE\Tavrin\Inventory'
had_id=0
"$build/wine-run" reg query "$ids" /v DeviceIdTime /reg:64 >/dev/null 2>&1 && had_id=1
cleanup() {
  "$build/wine-run" reg delete "$entry" /f >/dev/null 2>&1
  [ "$had_id" = 1 ] || "$build/wine-run" reg delete "$ids" /v DeviceIdTime /f /reg:64 >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP
rm -rf "$work"
mkdir -p "$work"

if [ ! -f "$schema" ]; then
  echo "FAIL: GLPI's inventory schema is missing: $schema" >&2
  exit 1
fi
echo "schema: $schema"
# Debian's interpreter, which has Debian's python3-jsonschema (scripts/setup.sh installs it).
python=/usr/bin/python3
if ! "$python" -c 'import jsonschema' 2>/dev/null; then
  echo "FAIL: $python cannot import jsonschema: install python3-jsonschema (scripts/setup.sh)" >&2
  exit 1
fi

failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

# validate FILE PYTHON-CHECK: FILE against the schema, then the check (a Python expression on the
# document d that must be true). Exit status 0 only when both hold.
validate() {
  "$python" - "$schema" "$1" "$2" <<'EOF'
import json, sys
import jsonschema
schema = json.load(open(sys.argv[1], encoding="utf-8"))
with open(sys.argv[2], encoding="utf-8") as report:
    d = json.load(report)
validator = jsonschema.Draft7Validator(schema, format_checker=jsonschema.FormatChecker())
errors = sorted(validator.iter_errors(d), key=lambda error: list(error.absolute_path))
for error in errors[:20]:
    print("  schema: /%s: %s" % ("/".join(map(str, error.absolute_path)), error.message[:300]))
if errors:
    sys.exit(1)
if not eval(sys.argv[3]):
    print("  check failed: " + sys.argv[3])
    sys.exit(1)
EOF
}

# run NAME ARGUMENTS...: inventory.exe --format glpi ARGUMENTS into $work/NAME.json; exit code 0.
run() {
  local name=$1
  shift
  local status=0
  "$build/wine-run" "$package/bin/inventory.exe" --format glpi "$@" >"$work/$name.json" 2>"$work/$name.err" ||
    status=$?
  [ "$status" = 0 ] || fail "$name: exit code $status: $(head -c 300 "$work/$name.err")"
  echo "$name: $(wc -c <"$work/$name.json") bytes"
}

run full
validate "$work/full.json" \
  'd["partial"] is False and d["itemtype"] == "Computer" and d["content"]["versionclient"].startswith("DataProvider-Inventory_v") and all(k in d["content"] for k in ("hardware", "operatingsystem", "cpus", "drives"))' ||
  fail "full: the document breaks the schema or the check"

run only --only machine,storage
validate "$work/only.json" \
  'd["partial"] is True and "drives" in d["content"] and "cpus" in d["content"] and "softwares" not in d["content"] and "networks" not in d["content"]' ||
  fail "--only: the document breaks the schema or the check"

# The hostile entry, as a .reg file (UTF-16) whose hex(1) values hold exactly these UTF-16 units.
"$python" - "$work/hostile.reg" "$entry" <<'EOF'
import sys
def string_value(units):
    data = b"".join(unit.to_bytes(2, "little") for unit in units) + b"\0\0"
    return "hex(1):" + ",".join("%02x" % byte for byte in data)
name = [ord(c) for c in 'Tavrin Hostile & <b>"x"</b> \x01\x1b[2J\r\n\t end '] + [0xD800] + [ord(c) for c in " lone"]
lines = ["Windows Registry Editor Version 5.00", "",
         "[" + sys.argv[2].replace("HKCU", "HKEY_CURRENT_USER") + "]",
         '"DisplayName"=' + string_value(name),
         '"Publisher"=' + string_value([ord("p")] * 1000000),
         '"DisplayVersion"="1.0"', ""]
with open(sys.argv[1], "w", encoding="utf-16", newline="") as reg:
    reg.write("\r\n".join(lines))
EOF
"$build/wine-run" regedit /s "Z:$(echo "$work/hostile.reg" | tr / '\\')"
"$build/wine-run" reg query "$entry" /v DisplayVersion >/dev/null 2>&1 || fail "hostile: regedit wrote no entry"
run hostile --only applications
validate "$work/hostile.json" \
  '[(s["name"], len(s["publisher"]), s.get("version")) for s in d["content"]["softwares"] if s["name"].startswith("Tavrin Hostile")] == [("Tavrin Hostile & <b>\"x\"</b> \x01\x1b[2J\r\n\t end \ufffd lone", 1000000, "1.0")]' ||
  fail "hostile: the document breaks the schema or does not hold the entry exactly"
exit "$failed"
