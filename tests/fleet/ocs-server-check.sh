#!/usr/bin/env bash
# Self-check of the OCS server rig (ocs-server.sh): starts a server in a temporary folder, posts
# the hand-written inventories of samples/ as an agent does (zlib-compressed XML), reads what the
# server stored, posts the refused shapes and the quirks a writer of the XML must know, restarts
# the server and checks the data is kept, and stops it, checking that nothing of it is left
# running. Run as root on Debian 12 (the first run
# installs the packages). Prints one line per check and "N passed, N failed" last; exit 0 only
# when everything passed. The client's end-to-end test is built on the same rig.
#
# Measured on Debian 12 (2 cores), ocsinventory-server 2.8.1+dfsg1+~2.11.1-1, MariaDB 10.11,
# Apache 2.4.72 with mod_perl 2.0.12:
# - ocs-server.sh start (2 cores shared with other builds, load average 6 to 8): from nothing
#   installed 40 to 70 s, of which apt-get update and the install take 37 to 50 s; once installed,
#   with a new folder, 8 to 21 s (mariadb-install-db about 5 s, the schema, ocsbase_new.sql and
#   the 30 updates above its GUI_VERSION 7039 up to 7069, 4 to 13 s); again on a kept folder,
#   1.5 to 2 s. stop: 3.3 to 4.3 s (MariaDB's shutdown). This check: 82 s from nothing, 38 to
#   47 s installed. One inventory POST of samples/pc1.xml: 30 to 70 ms.
# - The schema and the server differ by version (the Debian package bundles the 2.11.1 web
#   console's schema with the 2.8.1 server): software_name has no CATEGORY column (every software
#   insert logs two errors, harmless); update 7040 drops table unixusers, so a UNIXUSERS section
#   answers 500 and the automatic merge of duplicate computers (same name, serial and MAC under
#   another DEVICEID) always fails ("replacing_error" in activity.log): both rows stay, with
#   HTTP 200. A client must keep its DEVICEID from run to run, or every run adds a computer.
# - Tables: hardware (one row per computer, ID is the key, DEVICEID unique in practice); every
#   other inventory table has HARDWARE_ID = hardware.ID (bios has no ID of its own). Software:
#   software.HARDWARE_ID = hardware.ID, software.NAME_ID = software_name.ID,
#   software.PUBLISHER_ID = software_publisher.ID, software.VERSION_ID = software_version.ID;
#   PUBLISHER_ID and VERSION_ID are 1 ('Unavailable') when the element is missing or empty.
#   There is no `softwares` table in this schema: count an inventory's applications with
#   SELECT COUNT(*) FROM software WHERE HARDWARE_ID = <hardware.ID>.
# - Element names: section <X> lands in table lower(X) (SOFTWARES in software, above), each child
#   element in the column of the same name. OCS-FORMAT.md (beside this script) lists every
#   section's elements, the columns and their types, and the quirks.
# - Answers: a stored inventory gets 200 and a zlib-compressed
#   <REPLY><RESPONSE>NO_ACCOUNT_UPDATE</RESPONSE></REPLY> the first time; later ones, when no
#   ACCOUNTINFO is sent, RESPONSE ACCOUNT_UPDATE with <ACCOUNTINFO><KEYNAME>TAG</KEYNAME>
#   <KEYVALUE>NA</KEYVALUE></ACCOUNTINFO> (the order of the children varies). A refused one gets
#   Apache's HTML error page, stores nothing (the transaction is rolled back) and leaves no lock;
#   two BIOS elements are the exception found: stored first, then 500.
set -euo pipefail

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
RIG=$HERE/ocs-server.sh
SAMPLES=$HERE/samples
WORK=$(mktemp -d "${TMPDIR:-/tmp}/ocs-rig-check.XXXXXX")
# The server's processes run as www-data: they pass through this folder to their log.
chmod 755 "$WORK"
DIR=$WORK/server
PASSED=0
FAILED=0

cleanup() {
  "$RIG" stop "$DIR" >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

ok() {
  PASSED=$((PASSED + 1))
  printf 'ok: %s\n' "$1"
}
bad() {
  FAILED=$((FAILED + 1))
  printf 'FAILED: %s\n' "$1"
}
# same DESCRIPTION EXPECTED ACTUAL
same() {
  if [ "$2" = "$3" ]; then ok "$1"; else bad "$1: expected [$2], got [$3]"; fi
}
# Rows of a query, columns joined by '|' (the client's batch output: NULL for null, backslash,
# tab and newline written as \\, \t and \n).
rows() { "$RIG" sql "$DIR" "$1" | tr '\t' '|'; }
# expect_rows DESCRIPTION QUERY <<EOF rows EOF
expect_rows() { same "$1" "$(cat)" "$(rows "$2")"; }

# The server's processes, and the machine's other apache2 and mariadb processes.
rig_processes() {
  ps -eo comm=,args= | awk '$1 == "mariadbd" || $1 == "apache2"' | grep -cF "$DIR/" || true
}
other_servers() {
  ps -eo comm=,args= | awk '$1 == "mariadbd" || $1 == "mysqld" || $1 == "apache2"' |
    grep -cvF "$DIR/" || true
}

# post FILE: sets CODE (the HTTP status) and RESPONSE (the reply's RESPONSE text, "not a REPLY"
# when the body is no zlib-compressed REPLY document).
post() {
  python3 -c 'import sys, zlib; sys.stdout.buffer.write(zlib.compress(sys.stdin.buffer.read()))' \
    <"$1" >"$WORK/body"
  CODE=$(curl -s -o "$WORK/reply" -w '%{http_code}' --max-time 60 \
    -H 'Content-Type: application/x-compress' -A 'ocs-server-check' \
    --data-binary @"$WORK/body" "$OCS_URL")
  RESPONSE=$(python3 -c '
import sys, zlib, xml.etree.ElementTree as ET
try:
    reply = ET.fromstring(zlib.decompress(open(sys.argv[1], "rb").read()))
    print(reply.findtext("RESPONSE") if reply.tag == "REPLY" else "not a REPLY")
except Exception:
    print("not a REPLY")' "$WORK/reply")
}

# ---------------------------------------------------------------------------------------------
others_before=$(other_servers)
started=$SECONDS
"$RIG" start "$DIR" >"$WORK/start.out"
printf 'started in %d s\n' $((SECONDS - started))
# shellcheck disable=SC1091
source "$DIR/ports.env"
same "the server listens on 127.0.0.1 only" \
  "$(printf '127.0.0.1:%s\n' "$OCS_HTTP_PORT" "$OCS_DB_PORT" | sort)" \
  "$(ss -Hltn "( sport = :$OCS_HTTP_PORT or sport = :$OCS_DB_PORT )" | awk '{print $4}' | sort)"
same "no other apache2 or mariadb was started" "$others_before" "$(other_servers)"
if "$RIG" status "$DIR" >/dev/null; then ok "status says the server answers"; else bad "status after start"; fi

# ---------------------------------------------------------------------------------------------
# The first computer, with every section the client writes.
post "$SAMPLES/pc1.xml"
same "pc1 is accepted" "200 NO_ACCOUNT_UPDATE" "$CODE $RESPONSE"
ID=$(rows "SELECT ID FROM hardware WHERE DEVICEID = 'FLEET-PC1-2024-05-06-07-08-09'")

expect_rows "pc1: hardware" \
  "SELECT NAME, WORKGROUP, USERDOMAIN, USERID, OSNAME, OSVERSION, OSCOMMENTS, ARCH, PROCESSORT, PROCESSORS, PROCESSORN, MEMORY, SWAP, IPADDR, DNS, DEFAULTGATEWAY, DESCRIPTION, WINCOMPANY, WINOWNER, WINPRODID, WINPRODKEY, UUID, TYPE, CHECKSUM, IPSRC, USERAGENT FROM hardware WHERE ID = $ID" <<'EOF'
FLEET-PC1|WORKGROUP|FLEET-PC1|alice|Microsoft Windows 10 Pro|10.0.19045|Service Pack 0|x86|Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz|1800|4|8192|1280|192.0.2.10|192.0.2.1|192.0.2.254|Reception desk|Example Ltd|Alice Example|00330-80000-00000-AA000|XXXXX-XXXXX-XXXXX-XXXXX-XXXXX|4C4C4544-0042-3010-8052-B4C04F4E3132|1|4194303|127.0.0.1|ocs-server-check
EOF
expect_rows "pc1: bios" \
  "SELECT SMANUFACTURER, SMODEL, SSN, TYPE, BMANUFACTURER, BVERSION, BDATE, ASSETTAG, MMANUFACTURER, MMODEL, MSN FROM bios WHERE HARDWARE_ID = $ID" <<'EOF'
Example Computers|Desk 5000|SN-PC1-0001|Desktop|Example BIOS Inc.|1.2.3|04/01/2024|ASSET-0001|Example Boards|MB-5000|MB-SN-0001
EOF
expect_rows "pc1: cpus" \
  "SELECT MANUFACTURER, TYPE, SERIALNUMBER, SPEED, CURRENT_SPEED, CORES, LOGICAL_CPUS, L2CACHESIZE, CPUARCH, DATA_WIDTH, CURRENT_ADDRESS_WIDTH, VOLTAGE, SOCKET FROM cpus WHERE HARDWARE_ID = $ID" <<'EOF'
Intel|Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz|CPU-SN-0001|1800|1600|4|8|1024|x86|32|32|1.1|U3E1
EOF
expect_rows "pc1: memories" \
  "SELECT CAPTION, DESCRIPTION, CAPACITY, PURPOSE, TYPE, SPEED, NUMSLOTS, SERIALNUMBER FROM memories WHERE HARDWARE_ID = $ID" <<'EOF'
DIMM 0|SODIMM|8192|System memory|DDR4|2400|1|MEM-SN-0001
EOF
expect_rows "pc1: monitors" \
  "SELECT MANUFACTURER, CAPTION, DESCRIPTION, TYPE, SERIAL FROM monitors WHERE HARDWARE_ID = $ID ORDER BY CAPTION" <<'EOF'
Example Displays|Example 24|Generic PnP Monitor|LCD|MON-SN-0001
Example Displays|Example 27|Generic PnP Monitor|LCD|MON-SN-0002
EOF
expect_rows "pc1: videos" \
  "SELECT NAME, CHIPSET, MEMORY, RESOLUTION FROM videos WHERE HARDWARE_ID = $ID" <<'EOF'
Example Graphics 620|Example GPU|1024|1920 x 1080
EOF
expect_rows "pc1: software" \
  "SELECT n.NAME, p.PUBLISHER, v.VERSION, s.FOLDER, s.COMMENTS, s.FILENAME, s.FILESIZE, s.SOURCE, s.GUID, s.LANGUAGE, s.INSTALLDATE, s.BITSWIDTH FROM software s JOIN software_name n ON n.ID = s.NAME_ID JOIN software_publisher p ON p.ID = s.PUBLISHER_ID JOIN software_version v ON v.ID = s.VERSION_ID WHERE s.HARDWARE_ID = $ID ORDER BY n.NAME" <<'EOF'
Café Tools & More|Unavailable|Unavailable||||0|0|||NULL|0
Example Editor|Example Software|1.2.3|C:\\Program Files\\Example Editor|Text editor|editor.exe|123456|1|{11111111-2222-3333-4444-555555555555}|English|2023-05-06 00:00:00|32
Example Viewer|Example Software|2.0||||0|0|||2024-01-31 00:00:00|0
EOF
expect_rows "pc1: networks" \
  "SELECT DESCRIPTION, TYPE, TYPEMIB, SPEED, MTU, MACADDR, STATUS, IPADDRESS, IPMASK, IPGATEWAY, IPSUBNET, IPDHCP, VIRTUALDEV FROM networks WHERE HARDWARE_ID = $ID ORDER BY MACADDR" <<'EOF'
Example Gigabit Ethernet|Ethernet|ethernetCsmacd|1 Gb/s|1500|00:11:22:33:44:55|Up|192.0.2.10|255.255.255.0|192.0.2.254|192.0.2.0|192.0.2.1|0
Example Wireless|||||00:11:22:33:44:66|Down||||||0
EOF
expect_rows "pc1: drives" \
  "SELECT LETTER, TYPE, FILESYSTEM, TOTAL, FREE, NUMFILES, VOLUMN, CREATEDATE FROM drives WHERE HARDWARE_ID = $ID ORDER BY LETTER" <<'EOF'
C:|Hard Drive|NTFS|243000|120000|0|System|2023-01-02
D:|CD-Rom Drive||0|0|0||0000-00-00
EOF
expect_rows "pc1: inputs" \
  "SELECT TYPE, MANUFACTURER, CAPTION, DESCRIPTION, INTERFACE, POINTTYPE FROM inputs WHERE HARDWARE_ID = $ID ORDER BY TYPE" <<'EOF'
Keyboard|Example Input|Standard PS/2 Keyboard|Keyboard|PS/2|
Pointing|Example Input|HID-compliant mouse|Mouse|USB|Optical
EOF
expect_rows "pc1: controllers" \
  "SELECT MANUFACTURER, NAME, CAPTION, DESCRIPTION, VERSION, TYPE FROM controllers WHERE HARDWARE_ID = $ID" <<'EOF'
Example Chips|Example USB 3.0 eXtensible Host Controller|Example USB 3.0 Host|USB controller|1.0|USB
EOF
expect_rows "pc1: usbdevices" \
  "SELECT DESCRIPTION, INTERFACE, MANUFACTURER, SERIAL, TYPE FROM usbdevices WHERE HARDWARE_ID = $ID" <<'EOF'
USB Composite Device|USB|Example USB|USB-SN-0001|Composite
EOF
expect_rows "pc1: batteries" \
  "SELECT LOCATION, MANUFACTURER, MANUFACTUREDATE, SERIALNUMBER, NAME, CHEMISTRY, DESIGNCAPACITY, DESIGNVOLTAGE, SBDSVERSION, MAXERROR, OEMSPECIFIC FROM batteries WHERE HARDWARE_ID = $ID" <<'EOF'
Front|Example Power|2023/02/03|BAT-SN-0001|Primary|LION|45000|11400|1.0|2|OEM
EOF

# ---------------------------------------------------------------------------------------------
# A second computer, then the first one again under the same DEVICEID: the same row is updated.
post "$SAMPLES/pc2.xml"
same "pc2 is accepted" "200 NO_ACCOUNT_UPDATE" "$CODE $RESPONSE"
expect_rows "pc2: hardware" \
  "SELECT NAME, OSNAME, PROCESSORN, MEMORY, SWAP, PROCESSORS FROM hardware WHERE NAME = 'FLEET-PC2'" <<'EOF'
FLEET-PC2|Microsoft Windows 7 Professional|2|2048|0|0
EOF

post "$SAMPLES/pc1-again.xml"
same "pc1 again is accepted" "200 ACCOUNT_UPDATE" "$CODE $RESPONSE"
expect_rows "pc1 again: one row, the same ID, updated" \
  "SELECT ID, MEMORY, WORKGROUP FROM hardware WHERE NAME = 'FLEET-PC1'" <<EOF
$ID|16384|NULL
EOF
# The sections sent again are replaced (software always is); those left out keep their rows.
expect_rows "pc1 again: sections replaced or kept" \
  "SELECT (SELECT COUNT(*) FROM software WHERE HARDWARE_ID = $ID),
          (SELECT GROUP_CONCAT(v.VERSION) FROM software s JOIN software_version v ON v.ID = s.VERSION_ID WHERE s.HARDWARE_ID = $ID),
          (SELECT GROUP_CONCAT(CAPTION) FROM monitors WHERE HARDWARE_ID = $ID),
          (SELECT COUNT(*) FROM networks WHERE HARDWARE_ID = $ID),
          (SELECT COUNT(*) FROM cpus WHERE HARDWARE_ID = $ID),
          (SELECT COUNT(*) FROM drives WHERE HARDWARE_ID = $ID)" <<'EOF'
1|1.2.4|Example 27|1|1|2
EOF
expect_rows "two computers in all" "SELECT COUNT(*), COUNT(DISTINCT DEVICEID) FROM hardware" <<'EOF'
2|2
EOF

# ---------------------------------------------------------------------------------------------
# Refused shapes: each is pc2 renamed FLEET-REFUSED, with one change.
while IFS='|' read -r what code change; do
  sed -e 's/FLEET-PC2/FLEET-REFUSED/g' -e "$change" "$SAMPLES/pc2.xml" >"$WORK/refused.xml"
  post "$WORK/refused.xml"
  same "refused: $what answers $code" "$code" "$CODE"
done <<'EOF'
no CHECKSUM|500|/<CHECKSUM>/d
an empty CHECKSUM|500|s|<CHECKSUM>[0-9]*</CHECKSUM>|<CHECKSUM></CHECKSUM>|
a DEVICEID without its date|400|s|<DEVICEID>.*</DEVICEID>|<DEVICEID>FLEET-REFUSED</DEVICEID>|
a DEVICEID with a short date|400|s|2024-05-06-07-08-10|2024-5-6-7-8-10|
a control character in a value|500|s|<OSNAME>Microsoft|<OSNAME>\x01Microsoft|
a control character as a reference|500|s|<OSNAME>Microsoft|<OSNAME>\&#1;Microsoft|
a bare ampersand|500|s|Example Editor|Example \& Editor|
MEMORY with a unit|500|s|<MEMORY>2048</MEMORY>|<MEMORY>2 GB</MEMORY>|
no HARDWARE|500|/<HARDWARE>/,/<\/HARDWARE>/d
EOF
expect_rows "refused inventories stored nothing and left no lock" \
  "SELECT (SELECT COUNT(*) FROM hardware WHERE NAME LIKE 'FLEET-REFUSED%' OR DEVICEID LIKE 'FLEET-REFUSED%'),
          (SELECT COUNT(*) FROM locks)" <<'EOF'
0|0
EOF

# ---------------------------------------------------------------------------------------------
# Quirks of this server that a writer of the XML must know (OCS-FORMAT.md). Each case posts pc2
# renamed FLEET-Q<n>, with one change: the answer and what was stored.
QUIRKS=0
# quirk DESCRIPTION CODE SED-CHANGE QUERY EXPECTED (@ID in QUERY: the computer's hardware.ID, 0
# when it was not stored)
quirk() {
  QUIRKS=$((QUIRKS + 1))
  local name=FLEET-Q$QUIRKS id
  sed -e "s/FLEET-PC2/$name/g" -e "$3" "$SAMPLES/pc2.xml" >"$WORK/quirk.xml"
  post "$WORK/quirk.xml"
  id=$(rows "SELECT IFNULL(MAX(ID), 0) FROM hardware WHERE DEVICEID LIKE '$name-%'")
  same "quirk: $1" "$2 $5" "$CODE $(rows "${4//@ID/$id}")"
}
long() { printf "$1%.0s" $(seq "$2"); }
quirk "a character outside the BMP in an application's name drops the application" 200 \
  's#Example Editor#Example \xF0\x9F\x98\x80 Editor#' \
  "SELECT COUNT(*) FROM software WHERE HARDWARE_ID = @ID" 0
quirk "a character outside the BMP elsewhere is stored as four '?'" 200 \
  's#Professional#Professional \xF0\x9F\x98\x80#' \
  "SELECT OSNAME FROM hardware WHERE ID = @ID" "Microsoft Windows 7 Professional ????"
quirk "an application's name of 256 characters drops the application" 200 \
  "s#Example Editor#$(long x 256)#" \
  "SELECT COUNT(*) FROM software WHERE HARDWARE_ID = @ID" 0
quirk "an application's name of 255 characters is kept" 200 \
  "s#Example Editor#$(long x 255)#" \
  "SELECT LENGTH(n.NAME) FROM software s JOIN software_name n ON n.ID = s.NAME_ID WHERE s.HARDWARE_ID = @ID" 255
quirk "other values are cut at the column's size" 200 \
  "s#<OSNAME>[^<]*#<OSNAME>$(long x 300)#" \
  "SELECT LENGTH(OSNAME) FROM hardware WHERE ID = @ID" 255
quirk "application names equal but for case share the first spelling" 200 \
  's#</CONTENT>#<SOFTWARES><NAME>EXAMPLE EDITOR</NAME></SOFTWARES></CONTENT>#' \
  "SELECT GROUP_CONCAT(n.NAME ORDER BY s.ID) FROM software s JOIN software_name n ON n.ID = s.NAME_ID WHERE s.HARDWARE_ID = @ID" \
  "Example Editor,Example Editor"
quirk "two BATTERIES leave one row of NULLs" 200 \
  's#</CONTENT>#<BATTERIES><NAME>One</NAME></BATTERIES><BATTERIES><NAME>Two</NAME></BATTERIES></CONTENT>#' \
  "SELECT COUNT(*), IFNULL(MAX(NAME), 'NULL') FROM batteries WHERE HARDWARE_ID = @ID" "1|NULL"
quirk "two USBDEVICES leave one row of NULLs" 200 \
  's#</CONTENT>#<USBDEVICES><SERIAL>One</SERIAL></USBDEVICES><USBDEVICES><SERIAL>Two</SERIAL></USBDEVICES></CONTENT>#' \
  "SELECT COUNT(*), IFNULL(MAX(SERIAL), 'NULL') FROM usbdevices WHERE HARDWARE_ID = @ID" "1|NULL"
quirk "two BIOS answer 500 after the inventory was stored" 500 \
  's#</CONTENT>#<BIOS><SSN>One</SSN></BIOS><BIOS><SSN>Two</SSN></BIOS></CONTENT>#' \
  "SELECT COUNT(*), IFNULL(MAX(SSN), 'NULL'), (SELECT COUNT(*) FROM hardware WHERE ID = @ID) FROM bios WHERE HARDWARE_ID = @ID" \
  "1|NULL|1"
quirk "a child element given twice is stored as a Perl reference" 200 \
  's#</CONTENT>#<MONITORS><CAPTION>One</CAPTION><CAPTION>Two</CAPTION></MONITORS></CONTENT>#' \
  "SELECT CAPTION LIKE 'ARRAY(0x%' FROM monitors WHERE HARDWARE_ID = @ID" 1
quirk "a value holding '=(' and ')' is stored as 1" 200 \
  's#</CONTENT>#<MONITORS><CAPTION>Size = (24)</CAPTION></MONITORS></CONTENT>#' \
  "SELECT CAPTION FROM monitors WHERE HARDWARE_ID = @ID" 1
quirk "N/A, NA and ?? are stored empty in a section's columns (n/a is not)" 200 \
  's#</CONTENT>#<MONITORS><CAPTION>N/A</CAPTION><MANUFACTURER>NA</MANUFACTURER><SERIAL>??</SERIAL><TYPE>n/a</TYPE></MONITORS></CONTENT>#' \
  "SELECT CONCAT('[', CAPTION, '][', MANUFACTURER, '][', SERIAL, '][', TYPE, ']') FROM monitors WHERE HARDWARE_ID = @ID" \
  "[][][][n/a]"
quirk "an attribute counts as a child element" 200 \
  's#<NETWORKS>#<NETWORKS STATUS="Up">#' \
  "SELECT STATUS FROM networks WHERE HARDWARE_ID = @ID" Up
quirk "leading and trailing spaces are kept" 200 \
  's#<OSNAME>#<OSNAME>  #' \
  "SELECT CONCAT('[', OSNAME, ']') FROM hardware WHERE ID = @ID" "[  Microsoft Windows 7 Professional]"
quirk "an ISO-8859-1 document is read as such" 200 \
  's#encoding="UTF-8"#encoding="ISO-8859-1"#; s#Professional#Professionn\xE9l#' \
  "SELECT OSNAME FROM hardware WHERE ID = @ID" "Microsoft Windows 7 Professionnél"
quirk "INSTALLDATE as YYYY-MM-DD is read too" 200 \
  's#</SOFTWARES>#<INSTALLDATE>2023-05-06</INSTALLDATE></SOFTWARES>#' \
  "SELECT INSTALLDATE FROM software WHERE HARDWARE_ID = @ID" "2023-05-06 00:00:00"
quirk "an INSTALLDATE that is no date is stored as zeros" 200 \
  's#</SOFTWARES>#<INSTALLDATE>unknown</INSTALLDATE></SOFTWARES>#' \
  "SELECT INSTALLDATE FROM software WHERE HARDWARE_ID = @ID" "0000-00-00 00:00:00"
quirk "an INSTALLDATE as DD.MM.YYYY is stored as zeros" 200 \
  's#</SOFTWARES>#<INSTALLDATE>06.05.2023</INSTALLDATE></SOFTWARES>#' \
  "SELECT INSTALLDATE FROM software WHERE HARDWARE_ID = @ID" "0000-00-00 00:00:00"
quirk "text in a section's integer column is stored as 0" 200 \
  's#</CONTENT>#<CPUS><CORES>four</CORES></CPUS></CONTENT>#' \
  "SELECT CORES FROM cpus WHERE HARDWARE_ID = @ID" 0
quirk "MEMORY with a fraction is rounded" 200 \
  's#<MEMORY>2048<#<MEMORY>2047.5<#' \
  "SELECT MEMORY FROM hardware WHERE ID = @ID" 2048
quirk "UNIXUSERS answers 500: its table is gone" 500 \
  's#</CONTENT>#<UNIXUSERS><NAME_USERS>u</NAME_USERS></UNIXUSERS></CONTENT>#' \
  "SELECT COUNT(*) FROM hardware WHERE ID = @ID" 0

# A second inventory of one computer: SOFTWARES left out empties the applications; an empty
# section element counts as absent (the old rows stay); a section whose bit is clear in CHECKSUM
# is not rewritten.
sed -e "s/FLEET-PC2/FLEET-QAGAIN/g" \
  -e 's#</CONTENT>#<MONITORS><CAPTION>First</CAPTION></MONITORS></CONTENT>#' \
  "$SAMPLES/pc2.xml" >"$WORK/again.xml"
post "$WORK/again.xml"
sed -e "s/FLEET-PC2/FLEET-QAGAIN/g" -e '/<SOFTWARES>/,/<\/SOFTWARES>/d' \
  -e 's#</CONTENT>#<MONITORS/></CONTENT>#' "$SAMPLES/pc2.xml" >"$WORK/again.xml"
post "$WORK/again.xml"
same "quirk: a second inventory is accepted" 200 "$CODE"
AGAIN=$(rows "SELECT ID FROM hardware WHERE NAME = 'FLEET-QAGAIN'")
expect_rows "quirk: without SOFTWARES no application is left; an empty MONITORS keeps the old" \
  "SELECT (SELECT COUNT(*) FROM software WHERE HARDWARE_ID = $AGAIN),
          (SELECT GROUP_CONCAT(CAPTION) FROM monitors WHERE HARDWARE_ID = $AGAIN)" <<'EOF'
0|First
EOF
sed -e "s/FLEET-PC2/FLEET-QAGAIN/g" -e 's#<CHECKSUM>[0-9]*<#<CHECKSUM>1<#' \
  -e 's#</CONTENT>#<MONITORS><CAPTION>Second</CAPTION></MONITORS></CONTENT>#' \
  "$SAMPLES/pc2.xml" >"$WORK/again.xml"
post "$WORK/again.xml"
expect_rows "quirk: MONITORS is not rewritten when its bit (64) is clear in CHECKSUM" \
  "SELECT GROUP_CONCAT(CAPTION), (SELECT CHECKSUM FROM hardware WHERE ID = $AGAIN) FROM monitors WHERE HARDWARE_ID = $AGAIN" <<'EOF'
First|4194303
EOF

# The same computer (name, serial, MAC) under a new DEVICEID is not merged: the server tries and
# fails (the schema lacks the table unixusers), and both rows stay.
for stamp in 2024-05-06-07-08-11 2024-05-06-07-08-12; do
  sed -e "s/FLEET-PC1/FLEET-QDUP/g" -e "s/2024-05-06-07-08-09/$stamp/" "$SAMPLES/pc1.xml" >"$WORK/dup.xml"
  post "$WORK/dup.xml"
  same "quirk: the same computer under DEVICEID $stamp is accepted" 200 "$CODE"
done
expect_rows "quirk: the same computer under a new DEVICEID is a second computer" \
  "SELECT COUNT(*) FROM hardware WHERE NAME = 'FLEET-QDUP'" <<'EOF'
2
EOF

# ---------------------------------------------------------------------------------------------
# Stop, start again on the same folder (the data and the ports are kept), stop.
stop_and_check() {
  if "$RIG" stop "$DIR"; then ok "stop $1"; else bad "stop $1"; fi
  same "nothing of the server runs after stop $1" 0 "$(rig_processes)"
  if "$RIG" status "$DIR" >/dev/null; then
    bad "status after stop $1 says it runs"
  else
    ok "status after stop $1 says it is stopped"
  fi
}
stop_and_check "(first)"
ports_before=$(cat "$DIR/ports.env")
started=$SECONDS
"$RIG" start "$DIR" >/dev/null
printf 'started again in %d s\n' $((SECONDS - started))
same "a second start keeps the ports" "$ports_before" "$(cat "$DIR/ports.env")"
expect_rows "a second start keeps the inventories" \
  "SELECT NAME, MEMORY FROM hardware WHERE NAME IN ('FLEET-PC1', 'FLEET-PC2') ORDER BY NAME" <<'EOF'
FLEET-PC1|16384
FLEET-PC2|2048
EOF
stop_and_check "(second)"
same "no other apache2 or mariadb is left" "$others_before" "$(other_servers)"

printf '%d passed, %d failed\n' "$PASSED" "$FAILED"
[ "$FAILED" = 0 ]
