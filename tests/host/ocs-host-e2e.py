#!/usr/bin/env python3
"""The fixtures and checks of ocs-delivery.sh's runs of inventory.exe against the real OCS server.

  reg FILE [--second]     a .reg file (for regedit /S) with the test's uninstall entries: hostile
                          names (an ampersand, angle brackets, control characters, U+FFFE, an
                          unpaired surrogate, a character beyond the BMP, 300 characters) and a
                          long install folder; --second: the one entry added before the second run
  unreg FILE              a .reg file that deletes every entry of the test
  check-xml REPORT        parses the OCS report strictly and checks how the hostile names are
                          written; prints the DEVICEID
  check-db RIG DIR FACTS DEVICEID
                          compares what the server stored for the device id with the JSON report
                          FACTS of the same machine; prints "hardware ID LASTCOME"

Exits 1 with the reason on standard error when a check fails.
"""
import json
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

UNINSTALL = r"HKEY_LOCAL_MACHINE\Software\Microsoft\Windows\CurrentVersion\Uninstall"
PREFIX = "TavrinOcsE2E-"
REPLACEMENT = "\ufffd"

# Each entry: key name, its values as lists of UTF-16 code units (so that unpaired surrogates can
# be written), and the name the report and the server must show.
def units(text):
    data = text.encode("utf-16-le", "surrogatepass")
    return [int.from_bytes(data[i:i + 2], "little") for i in range(0, len(data), 2)]


FIRST = [
    ("Ampersand", {"DisplayName": units("Tavrin Tools & Co <Beta>"), "Publisher": units("Tavrin & Sons"),
                   "DisplayVersion": units("1.0 <rc>"), "InstallDate": units("20230506"),
                   "InstallLocation": units("C:\\Tavrin\\" + "f" * 60000)},
     "Tavrin Tools & Co <Beta>"),
    ("Control", {"DisplayName": units("Tavrin\x01Bell\x07 Editor\x1b[2J ") + [0xFFFE, 0xD800] + units(" \U0001F600 end")},
     "TavrinBell Editor[2J " + REPLACEMENT + " " + REPLACEMENT + " end"),
    ("Long", {"DisplayName": units("Tavrin Long " + "L" * 288)}, ("Tavrin Long " + "L" * 288)[:255]),
]
SECOND = [("Second", {"DisplayName": units("Tavrin OCS Second Run")}, "Tavrin OCS Second Run")]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def write_reg(path, lines):
    with open(path, "w", encoding="utf-16", newline="\r\n") as file:
        file.write("\n".join(["Windows Registry Editor Version 5.00", ""] + lines) + "\n")


def reg(path, entries):
    lines = []
    for key, values, _ in entries:
        lines.append("[%s\\%s%s]" % (UNINSTALL, PREFIX, key))
        for name, text in values.items():
            data = b"".join(unit.to_bytes(2, "little") for unit in text + [0])
            lines.append('"%s"=hex(1):%s' % (name, ",".join("%02x" % byte for byte in data)))
        lines.append("")
    write_reg(path, lines)


def unreg(path):
    write_reg(path, ["[-%s\\%s%s]" % (UNINSTALL, PREFIX, key) for key, _, _ in FIRST + SECOND] + [""])


def check_xml(path):
    with open(path, "rb") as file:
        data = file.read()
    if not data.startswith(b'<?xml version="1.0" encoding="UTF-8" ?>'):
        fail("the report does not start with the XML declaration of UTF-8: %r" % data[:60])
    try:
        text = data.decode("utf-8", "strict")
        root = ElementTree.fromstring(data)
    except (UnicodeDecodeError, ElementTree.ParseError) as error:
        fail("the report is not well-formed UTF-8 XML: %s" % error)
    for character in text:
        code = ord(character)
        if (code < 0x20 and character not in "\t\n\r") or code in (0xFFFE, 0xFFFF) or code > 0xFFFF:
            fail("the report holds U+%04X" % code)
    if root.tag != "REQUEST" or root.findtext("QUERY") != "INVENTORY":
        fail("the report is no inventory request")
    names = [element.text for element in root.iterfind("CONTENT/SOFTWARES/NAME")]
    for _, _, expected in FIRST:
        if expected not in names:
            fail("the report has no application named %r; it has %r" % (expected, names))
    ampersand = next(s for s in root.iterfind("CONTENT/SOFTWARES") if s.findtext("NAME") == FIRST[0][2])
    for element, expected in (("PUBLISHER", "Tavrin & Sons"), ("VERSION", "1.0 <rc>"), ("INSTALLDATE", "2023/05/06"),
                              ("FOLDER", "C:\\Tavrin\\" + "f" * 60000)):
        if ampersand.findtext(element) != expected:
            fail("%s of %r is %r" % (element, FIRST[0][2], (ampersand.findtext(element) or "")[:80]))
    for number in ("MEMORY", "PROCESSORN", "PROCESSORS", "CHECKSUM"):
        value = root.findtext("CONTENT/HARDWARE/" + number)
        if value is not None and not value.isdigit():
            fail("HARDWARE/%s is not a plain number: %r" % (number, value))
    print(root.findtext("DEVICEID"))


def sql(rig, folder, query):
    result = subprocess.run([rig, "sql", folder, query], check=True, capture_output=True, text=True)
    return [line.split("\t") for line in result.stdout.splitlines()]


def check_db(rig, folder, facts_path, device_id):
    with open(facts_path, encoding="utf-8") as file:
        facts = json.load(file)
    rows = sql(rig, folder, "SELECT ID, NAME, OSNAME, MEMORY, PROCESSORN, LASTCOME FROM hardware "
                            "WHERE DEVICEID = '%s'" % device_id)
    if len(rows) != 1:
        fail("%d hardware rows for %s, expected 1" % (len(rows), device_id))
    hardware_id, name, os_name, memory, processors, last_come = rows[0]
    machine = facts["machine"]
    expected = {
        "NAME": (name, facts["identity"]["netBiosName"]),
        "OSNAME": (os_name, machine["osName"]),
        "MEMORY": (memory, str(machine["memoryBytes"] // (1024 * 1024))),
        "PROCESSORN": (processors, str(machine["processorCount"])),
    }
    for column, (stored, fact) in expected.items():
        print("  hardware.%s: %s" % (column, stored))
        if stored != fact:
            fail("hardware.%s is %r, the machine's fact %r" % (column, stored, fact))
    same_name = sql(rig, folder, "SELECT COUNT(*) FROM hardware WHERE NAME = '%s'" % name)[0][0]
    if same_name != "1":
        fail("%s hardware rows named %s, expected 1" % (same_name, name))

    where = "WHERE s.HARDWARE_ID = %s" % hardware_id
    stored = [row[0] for row in sql(rig, folder, "SELECT n.NAME FROM software s JOIN software_name n "
                                                 "ON n.ID = s.NAME_ID " + where)]
    print("  software rows: %d, applications reported: %d" % (len(stored), len(facts["applications"])))
    if len(stored) != len(facts["applications"]):
        fail("the server holds %d applications, the machine %d" % (len(stored), len(facts["applications"])))
    wanted = [entry[2] for entry in FIRST]
    if any(app["name"] == SECOND[0][2] for app in facts["applications"]):
        wanted.append(SECOND[0][2])
    for expected_name in wanted:
        if expected_name not in stored:
            fail("the server holds no application %r; it has %r" % (expected_name, stored))
    publisher = sql(rig, folder, "SELECT p.PUBLISHER, v.VERSION, s.INSTALLDATE FROM software s JOIN software_name n "
                                 "ON n.ID = s.NAME_ID JOIN software_publisher p ON p.ID = s.PUBLISHER_ID "
                                 "JOIN software_version v ON v.ID = s.VERSION_ID %s AND n.NAME = 'Tavrin Tools & Co <Beta>'"
                                 % where)
    if publisher != [["Tavrin & Sons", "1.0 <rc>", "2023-05-06 00:00:00"]]:
        fail("the ampersand entry is stored as %r" % publisher)

    monitors = sql(rig, folder, "SELECT COUNT(*) FROM monitors WHERE HARDWARE_ID = %s" % hardware_id)[0][0]
    print("  monitors: %s (monitor devices: %d)" % (monitors, len(facts["monitorDevices"])))
    if int(monitors) != len(facts["monitorDevices"]) or int(monitors) == 0:
        fail("the server holds %s monitors, the machine %d" % (monitors, len(facts["monitorDevices"])))
    # An adapter without a MAC address is stored with the column's fallback.
    macs = sorted({row[0] for row in sql(rig, folder, "SELECT MACADDR FROM networks WHERE HARDWARE_ID = %s"
                                         % hardware_id)} - {"00:00:00:00:00:00"})
    expected_macs = sorted({adapter["macAddress"] for adapter in facts["network"] if adapter["macAddress"]})
    print("  network MACs: %s" % " ".join(macs))
    if macs != expected_macs or not macs:
        fail("the server holds the MACs %r, the machine %r" % (macs, expected_macs))
    letters = sorted(row[0] for row in sql(rig, folder, "SELECT LETTER FROM drives WHERE HARDWARE_ID = %s"
                                           % hardware_id))
    expected_letters = sorted(drive["letter"] for drive in facts["storage"])
    print("  drives: %s" % " ".join(letters))
    if letters != expected_letters or not letters:
        fail("the server holds the drives %r, the machine %r" % (letters, expected_letters))
    print("hardware %s %s" % (hardware_id, last_come))


def main(arguments):
    if len(arguments) >= 2 and arguments[0] == "reg":
        reg(arguments[1], SECOND if "--second" in arguments[2:] else FIRST)
    elif len(arguments) == 2 and arguments[0] == "unreg":
        unreg(arguments[1])
    elif len(arguments) == 2 and arguments[0] == "check-xml":
        check_xml(arguments[1])
    elif len(arguments) == 5 and arguments[0] == "check-db":
        check_db(*arguments[1:])
    else:
        fail("usage: see the head of " + sys.argv[0])


if __name__ == "__main__":
    main(sys.argv[1:])
