// inventory.exe from the installed package, run as a user runs it: options, exit codes, the
// shape of both reports, and what the host adds of its own (the connected devices, --only).
#include "InventoryProgram.h"

#include "native/facts/MonitorDeviceFacts.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"
#include "native/text/Utf8.h"
#include "tests/support/TestDevice.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

using HostTests::Keys;
using HostTests::RunInventoryProgram;
using Json = nlohmann::ordered_json;
using Tavrin::Native::NDiDevices;
using Tavrin::Native::NRefPtr;

namespace {

// Gives a registered device a friendly name, which the host's device manager reports.
void SetFriendlyName(const std::wstring& instanceId, const std::wstring& name) {
  // Opens the device by its instance id in a new set and writes SPDRP_FRIENDLYNAME; a failed write
  // is reported, but the test goes on.
  NRefPtr<NDiDevices> set(new NDiDevices(nullptr, nullptr));
  EXPECT_TRUE(
      set->OpenDevice(instanceId.c_str(), 0, nullptr)->SetPropertyString(SPDRP_FRIENDLYNAME, name.c_str()));
}

// Document folders with nothing to count.
class InventoryE2E : public HostTests::InventoryFolders {
protected:
  // An empty documents folder and a recent folder holding only a plain text file;
  // TextReportHasOneSectionPerInventoryInOrder expects that file not to be counted as a recent
  // document.
  InventoryE2E() {
    documents.AddFolder(L"empty");
    recent.AddFile(L"not-a-shortcut.txt");
  }
};

} // namespace

TEST(InventoryCommandLine, HelpAndVersionExitZero) {
  const auto help = RunInventoryProgram({L"--help"});
  EXPECT_EQ(help.exitCode, 0u);
  EXPECT_EQ(help.errors, "");
  // Each fragment is only searched for, so the help text may order and surround these fragments as
  // it likes; the exit-code line must match exactly, including its line break.
  for (const char* text :
       {"Usage: inventory [OPTIONS]", "--json", "--only", "--documents", "--recent", "--timeout", "--version",
        "--format", "--server", "--outbox", "--send-timeout",
        "Exit codes: 0 success, 1 error or report not written, 2 usage error, 3 partial report (some "
        "sections\nfailed), 4 a report was not delivered (it is kept in the outbox), 130 cancelled."})
    EXPECT_NE(help.output.find(text), std::string::npos) << text << "\n" << help.output;

  const auto version = RunInventoryProgram({L"--version"});
  EXPECT_EQ(version.exitCode, 0u);
  // INVENTORY_VERSION is joined to the literal at compile time, so the line must be exactly
  // "inventory ", the version and one line feed.
  EXPECT_EQ(version.output, "inventory " INVENTORY_VERSION "\n");
  EXPECT_EQ(version.errors, "");
}

TEST(InventoryCommandLine, UsageErrorsExitTwoWithAUsageMessageAndNoOutput) {
  const struct {
    std::vector<std::wstring> arguments;
    const char* message;
  } cases[] = {
      {{L"--bogus"}, "inventory: The following argument was not expected: --bogus\n"},
      {{L"--json", L"stray"}, "inventory: The following argument was not expected: stray\n"},
      {{L"--only", L"machine,printers"}, "inventory: --only: unknown section 'printers'\n"},
      {{L"--timeout", L"0"}, "inventory: --timeout: '0' is not a positive number of seconds\n"},
      {{L"--timeout"}, "inventory: --timeout: 1 required SECONDS missing\n"},
      {{L"--documents", L"C:\\no\\such\\folder"},
       "inventory: --documents: no such folder: C:\\no\\such\\folder\n"},
      {{L"--server"}, "inventory: --server: 1 required URL missing\n"},
      {{L"--server", L"gopher://server/"},
       "inventory: --server: malformed URL 'gopher://server/': the scheme is not http or https\n"},
      {{L"--json", L"--server", L"http://server/ocsinventory"},
       "inventory: --server sends the report: it takes a fleet format (ocs or glpi), not json\n"},
  };
  // Each case must exit with 2, print nothing on standard output, and print its own message
  // followed by the same three-line usage text on standard error.
  for (const auto& c : cases) {
    const auto run = RunInventoryProgram(c.arguments);
    EXPECT_EQ(run.exitCode, 2u) << c.message;
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(
        run.errors,
        std::string(c.message) +
            "Usage: inventory [--json | --format FORMAT] [--only LIST] [--documents DIR] [--recent DIR]\n"
            "                 [--timeout SECONDS] [--server URL [--outbox DIR] [--send-timeout SECONDS]]\n"
            "Run 'inventory --help' for the options.\n");
  }
}

namespace {

// The machine's policy for inventory.exe, in the prefix's own registry (a child process does not
// see a redirection): the key is removed however the test ends.
class MachinePolicy {
public:
  MachinePolicy() {
    // KEY_WOW64_64KEY writes to the 64-bit view of the registry, whatever the bitness of this
    // test; KEY_SET_VALUE is all that Set needs.
    EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, Path, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_64KEY,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
  }
  ~MachinePolicy() {
    RegCloseKey(key);
    // Closes the handle first, then deletes the key, so that a later test starts without a policy.
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, Path, KEY_WOW64_64KEY, 0);
  }
  MachinePolicy(const MachinePolicy&) = delete;
  MachinePolicy& operator=(const MachinePolicy&) = delete;

  // Writes raw bytes under any registry type, which lets a test store a value of the wrong type.
  void Set(const wchar_t* name, DWORD type, const void* data, DWORD size) {
    EXPECT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
  }
  void SetText(const wchar_t* name, const std::wstring& text) {
    // The size is in bytes and includes the terminating null: "xml" gives (3 + 1) * 2 = 8 bytes.
    Set(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }

private:
  static constexpr const wchar_t* Path = L"SOFTWARE\\Tavrin\\Inventory";
  HKEY key = nullptr;
};

} // namespace

// A wrong policy value stops a run that reads the policy, before anything is collected or sent; a
// run that asks for text or JSON on its command line does not read the policy.
TEST(InventoryPolicy, AWrongValueIsAnErrorThatNamesItAndTheCommandLineWins) {
  // The policy lives only as long as this object, so the values set below vanish when the test
  // ends.
  MachinePolicy policy;
  const DWORD number = 1;
  policy.Set(L"Server", REG_DWORD, &number, sizeof(number));
  // A run with no format option on its command line reads the policy and stops on the DWORD stored
  // under Server.
  const auto wrong = RunInventoryProgram({L"--only", L"machine"});
  EXPECT_EQ(wrong.exitCode, 1u);
  EXPECT_EQ(wrong.output, "");
  EXPECT_EQ(wrong.errors,
            "inventory: error: the policy value HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavrin\\Inventory\\Server "
            "is of type REG_DWORD, not text (HRESULT 0x8007000D)\n");
  // Each of these names its format on the command line, so the wrong Server value is never read
  // and the run succeeds.
  for (const wchar_t* format : {L"--json", L"--format=text"}) {
    const auto printed = RunInventoryProgram({format, L"--only", L"machine"});
    EXPECT_EQ(printed.exitCode, 0u) << printed.errors;
    EXPECT_NE(printed.output, "");
  }
  // Server now holds text, so the next run gets past it and fails on Format alone.
  policy.SetText(L"Server", L"http://127.0.0.1:1/ocsinventory");
  policy.SetText(L"Format", L"xml");
  const auto format = RunInventoryProgram({L"--only", L"machine"});
  EXPECT_EQ(format.exitCode, 1u);
  EXPECT_NE(format.errors.find("Tavrin\\Inventory\\Format is neither ocs nor glpi"), std::string::npos)
      << format.errors;
}

TEST_F(InventoryE2E, JsonHasEverySectionAndTheHostsDevices) {
  TestSupport::TestBattery battery;
  // Characters outside ASCII, to show that the name reaches the report as UTF-8.
  const std::wstring friendlyName = L"Batterie \x00C4\x00D6\x00DC \x2713";
  SetFriendlyName(battery.InstanceId(), friendlyName);

  const auto run = RunInventoryProgram(With({L"--json"}));
  ASSERT_EQ(run.exitCode, 0u) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output.find('\r'), std::string::npos); // line feeds as written
  const Json json = Json::parse(run.output);
  // The order of the keys is checked as well, not only which keys are present.
  EXPECT_EQ(Keys(json), (std::vector<std::string>{"machine", "monitors", "monitorDevices", "devices",
                                                  "applications", "recentDocuments", "userDocuments"}));

  // Wine's one display, as this process sees it, showing Wine's own monitor device.
  DEVMODEW display{};
  // EnumDisplaySettingsW requires dmSize to be set before the call.
  display.dmSize = sizeof(display);
  ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &display));
  std::string winesMonitor;
  for (const auto& device : Tavrin::Native::ReadMonitorDevices(std::function<void()>()))
    if (device.instanceId.rfind(L"DISPLAY\\", 0) == 0)
      winesMonitor = ToUtf8(device.instanceId);
  ASSERT_NE(winesMonitor, "");
  // The single monitor is expected at the origin with this process's current mode, and with the
  // instance id found above.
  const Json monitor = {{"width", display.dmPelsWidth},
                        {"height", display.dmPelsHeight},
                        {"left", 0},
                        {"top", 0},
                        {"bitsPerPixel", display.dmBitsPerPel},
                        {"refreshHz", display.dmDisplayFrequency},
                        {"instanceId", winesMonitor}};
  EXPECT_EQ(json["monitors"], Json::array({monitor}));
  int listed = 0;
  for (const Json& device : json["monitorDevices"])
    listed += device["instanceId"] == winesMonitor;
  EXPECT_EQ(listed, 1) << json["monitorDevices"].dump(2);

  // The device manager's list: every device with its three texts; the battery by its name, in UTF-8.
  const Json& devices = json["devices"];
  ASSERT_TRUE(devices.is_array());
  int batteries = 0;
  for (const Json& device : devices) {
    // Every device has exactly these three keys, in this order.
    EXPECT_EQ(Keys(device), (std::vector<std::string>{"instanceId", "class", "description"}));
    if (device["instanceId"] == ToUtf8(battery.InstanceId())) {
      ++batteries;
      // The friendly name, not the device description, is what the report gives for the battery.
      EXPECT_EQ(device["description"], ToUtf8(friendlyName));
    }
  }
  EXPECT_EQ(batteries, 1) << devices.dump(2);
  EXPECT_NE(run.output.find(ToUtf8(friendlyName)), std::string::npos); // UTF-8 itself, not escaped
}

TEST_F(InventoryE2E, OnlyLimitsTheSections) {
  const struct {
    std::vector<std::wstring> arguments;
    std::vector<std::string> keys;
  } cases[] = {
      {{L"--json", L"--only", L"monitors,devices"}, {"monitors", "monitorDevices", "devices"}},
      {{L"--json", L"--only", L"documents", L"--only", L"recent"}, {"recentDocuments", "userDocuments"}},
      {{L"--only=Machine", L"--json"}, {"machine"}},
  };
  for (const auto& c : cases) {
    const auto run = RunInventoryProgram(With(c.arguments));
    ASSERT_EQ(run.exitCode, 0u) << run.errors;
    EXPECT_EQ(Keys(Json::parse(run.output)), c.keys);
  }

  // Without --json the text report begins directly with the one section asked for; the absent
  // headings show that nothing else was printed.
  const auto text = RunInventoryProgram(With({L"--only", L"monitors"}));
  EXPECT_EQ(text.exitCode, 0u);
  EXPECT_EQ(text.output.rfind("Monitors (1)\n", 0), 0u) << text.output;
  EXPECT_EQ(text.output.find("Machine"), std::string::npos);
  EXPECT_EQ(text.output.find("Connected devices"), std::string::npos);
}

TEST_F(InventoryE2E, TextReportHasOneSectionPerInventoryInOrder) {
  TestSupport::TestBattery battery;
  const auto run = RunInventoryProgram(With({}));
  ASSERT_EQ(run.exitCode, 0u) << run.errors;
  EXPECT_EQ(run.errors, "");
  const std::string& text = run.output;
  size_t previous = 0;
  for (const char* heading : {"Machine\n", "\nMonitors (1)\n", "\nMonitor devices (", "\nConnected devices (",
                              "\nInstalled applications (", "\nRecent documents (", "\nUser documents ("}) {
    // Searching from the last heading found makes the test fail if the sections come out of order;
    // the leading line feed makes each heading begin a line.
    const size_t position = text.find(heading, previous);
    ASSERT_NE(position, std::string::npos) << heading << "\n" << text;
    previous = position;
  }
  // The battery's instance id at the start of a line, after two spaces of indentation.
  EXPECT_NE(text.find("\n  " + ToUtf8(battery.InstanceId())), std::string::npos) << text; // a row of its own
  EXPECT_NE(text.find("Recent documents (0 types, 0 documents)\n  (none)\n"),
            std::string::npos); // only a .txt there
}
