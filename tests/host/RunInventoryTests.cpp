// One run of the host against a scripted provider: what it asks for, what it prints, and how a
// cancellation or a failure ends it.
#include "FakeProvider.h"

#include "host/program/CancelState.h"
#include "host/program/InventoryRun.h"
#include "native/core/Exception.h"
#include "tests/support/RegistryOverride.h"
#include "tests/support/SetupApiOverride.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <windows.h>

#include <functional>
#include <stdexcept>
#include <vector>

namespace {

using TestSupport::RegistryOverride;
using Calls = std::vector<std::string>;

// Live objects of every data-model class a run makes.
std::vector<long> LiveObjects() {
  return {MachineInfo::LiveObjects(),   CpuInfo::LiveObjects(),         MemoryInfo::LiveObjects(),
          OSVersionInfo::LiveObjects(), PCTypeInfo::LiveObjects(),      LanguageInfo::LiveObjects(),
          Monitor::LiveObjects(),       ApplicationInfo::LiveObjects(), DocumentTypeInfo::LiveObjects()};
}

MachineInfo* SmallMachine() {
  auto* system = new _CpuSystemInfo{};
  system->NumberOfProcessors = 1;
  return new MachineInfo(new CpuInfo(new CpuRegistryInfoCollection, system), new MemoryInfo(1024),
                         new OSVersionInfo(L"Windows"), new PCTypeInfo(L"Desktop"),
                         new LanguageInfo(0x409, 0x409, 0x409, 0x409));
}

// A device set that cannot be built: access is denied.
HDEVINFO WINAPI NoDeviceSet(const GUID*, PCWSTR, HWND, DWORD) {
  SetLastError(ERROR_ACCESS_DENIED);
  return INVALID_HANDLE_VALUE;
}

SectionSet Only(const std::vector<Section>& sections) {
  SectionSet set;
  for (Section section : sections)
    set.Add(section);
  return set;
}

// The sections the provider collects, and the fuller applications (the host's tests script their
// reader beside the provider).
SectionSet ProviderSections() {
  return Only({Section::Machine, Section::Monitors, Section::Devices, Section::Applications, Section::Recent,
               Section::Documents});
}

class RunInventoryTest : public ::testing::Test {
protected:
  void SetUp() override {
    CancelState::Global().Reset();
    provider.machine = SmallMachine;
    before = LiveObjects();
  }
  void TearDown() override {
    CancelState::Global().Reset();
    QevConfiguration::SetMyDocumentsPath(L"");
    QevConfiguration::SetMyRecentDocumentsPath(L"");
  }
  RunResult Run() { return RunInventory(provider, options, CancelState::Global(), provider.Readers()); }

  FakeProvider provider;
  HostOptions options;
  std::vector<long> before;
};

} // namespace

TEST_F(RunInventoryTest, OnlyTheAskedSectionsAreCollectedInReportOrder) {
  // The JSON keys: one per section, two for the monitors (the outputs and the monitor devices).
  const struct {
    SectionSet sections;
    Calls calls;
    std::vector<std::string> keys;
  } cases[] = {
      {SectionSet::All(),
       {"identity", "machine", "firmware", "monitors", "devices", "network", "storage", "applications",
        "recent", "documents"},
       {"identity", "machine", "firmware", "monitors", "monitorDevices", "devices", "network", "storage",
        "applications", "recentDocuments", "userDocuments"}},
      {Only({Section::Storage, Section::Identity, Section::Network, Section::Firmware}),
       {"identity", "firmware", "network", "storage"},
       {"identity", "firmware", "network", "storage"}},
      {Only({Section::Documents, Section::Machine}), {"machine", "documents"}, {"machine", "userDocuments"}},
      {Only({Section::Recent}), {"recent"}, {"recentDocuments"}},
      {Only({Section::Devices, Section::Applications, Section::Monitors}),
       {"monitors", "devices", "applications"},
       {"monitors", "monitorDevices", "devices", "applications"}},
  };
  for (const auto& c : cases) {
    provider.calls.clear();
    options.sections = c.sections;
    options.format = ReportFormat::Json;
    const RunResult result = Run();
    EXPECT_EQ(provider.calls, c.calls);
    EXPECT_EQ(result.exitCode, ExitSuccess);
    EXPECT_EQ(result.err, "");
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(result.out);
    std::vector<std::string> keys;
    for (const auto& item : json.items())
      keys.push_back(item.key());
    EXPECT_EQ(keys, c.keys) << result.out;
    EXPECT_EQ(provider.callback, nullptr); // the callback is taken back after the run
  }
  EXPECT_EQ(LiveObjects(), before);
}

// The monitors section also reads the monitor devices and display outputs of the test prefix:
// Wine's own monitor, without EDID, and Wine's one output, whose 1024 x 768 are not the scripted
// output's 800 x 600, so the output's monitor device is not known.
TEST_F(RunInventoryTest, TextReportByDefault) {
  options.sections = Only({Section::Monitors, Section::Documents});
  const RunResult result = Run();
  EXPECT_EQ(result.exitCode, ExitSuccess);
  EXPECT_EQ(result.out,
            "Monitors (1)\n"
            "  Width  Height  Left  Top  Bits per pixel  Refresh (Hz)  Monitor device\n"
            "  -----  ------  ----  ---  --------------  ------------  --------------\n"
            "    800     600     0    0              16            75  unavailable\n"
            "\n"
            "Monitor devices (1)\n"
            "  Instance ID                        Description              Maker        Product      "
            "Serial       Name                Week         Year   Model year  EDID\n"
            "  ---------------------------------  -----------------------  -----------  -----------  "
            "-----------  -----------  -----------  -----------  -----------  -------\n"
            "  DISPLAY\\DEFAULT_MONITOR\\0000&0000  Generic Non-PnP Monitor  unavailable  unavailable  "
            "unavailable  unavailable  unavailable  unavailable  unavailable  missing\n"
            "\n"
            "User documents (1 type, 2 documents)\n"
            "  Type  Count\n"
            "  ----  -----\n"
            "  .txt      2\n");
}

TEST_F(RunInventoryTest, FoldersReachTheDataModelBeforeTheCollectors) {
  options.documentsFolder = L"C:\\fixtures\\docs";
  options.recentFolder = L"C:\\fixtures\\recent\\";
  EXPECT_EQ(Run().exitCode, ExitSuccess);
  EXPECT_EQ(provider.documentsFolderSeen, L"C:\\fixtures\\docs\\");
  EXPECT_EQ(provider.recentFolderSeen, L"C:\\fixtures\\recent\\");
}

TEST_F(RunInventoryTest, PollsGoThroughTheCallbackWithoutChangingTheResult) {
  provider.polls = {{"machine", 5},       {"network", 4}, {"storage", 7},
                    {"applications", 30}, {"recent", 3},  {"documents", 500}};
  int polled = 0;
  provider.beforePoll = [&](const std::string&, int) { ++polled; };
  options.format = ReportFormat::Json;
  const RunResult result = Run();
  EXPECT_EQ(result.exitCode, ExitSuccess);
  EXPECT_EQ(polled, 549);
  EXPECT_EQ(nlohmann::json::parse(result.out)["userDocuments"], nlohmann::json::parse(R"({".txt": 2})"));
}

// The system's applications reader polls the run's cancel state once per uninstall entry, as the
// provider's collectors poll it through the callback.
TEST_F(RunInventoryTest, TheApplicationsPollOncePerEntry) {
  const RegistryOverride registry; // the entries of scratch keys
  const std::wstring uninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
  for (int i = 0; i < 30; ++i)
    RegistryOverride::SetString(i < 20 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                                uninstall + std::to_wstring(i), L"DisplayName",
                                L"App " + std::to_wstring(i % 25));
  options.sections = Only({Section::Applications});
  options.format = ReportFormat::Json;
  FactReaders readers = provider.Readers();
  readers.applications = FactReaders::System().applications;
  const RunResult result = RunInventory(provider, options, CancelState::Global(), readers);
  EXPECT_EQ(result.exitCode, ExitSuccess);
  EXPECT_EQ(CancelState::Global().Polls(), 30u);
  EXPECT_EQ(nlohmann::json::parse(result.out)["applications"].size(), 30u); // within each scope, no two alike
  EXPECT_TRUE(provider.calls.empty());
}

TEST_F(RunInventoryTest, CtrlCDuringAWalkCancelsFreesEverythingAndPrintsNothing) {
  provider.polls = {{"documents", 1000}};
  provider.beforePoll = [](const std::string& collector, int poll) {
    if (collector == "documents" && poll == 250)
      CancelState::Global().Interrupt(); // as the console's handler thread does
  };
  options.format = ReportFormat::Json;
  const RunResult result = Run();
  EXPECT_EQ(result.exitCode, ExitCancelled);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "inventory: cancelled while collecting user documents (250 entries visited): Ctrl+C was "
            "pressed; nothing was printed\n");
  EXPECT_EQ(provider.calls.back(), "documents");
  EXPECT_EQ(provider.callback, nullptr);
  EXPECT_EQ(LiveObjects(), before); // the machine, monitors, applications and documents made so far are gone
}

TEST_F(RunInventoryTest, TimeoutCancelsAtAPoll) {
  provider.polls = {{"applications", 100000}};
  provider.beforePoll = [](const std::string&, int) { Sleep(1); };
  options.timeoutSeconds = 0.05;
  const RunResult result = Run();
  EXPECT_EQ(result.exitCode, ExitCancelled);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("cancelled while collecting installed applications ("), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("entries visited): the 0.05 s timeout passed; nothing was printed\n"),
            std::string::npos)
      << result.err;
  EXPECT_LT(CancelState::Global().Polls(), 1000u);
  EXPECT_EQ(provider.calls, (Calls{"identity", "machine", "firmware", "monitors", "devices", "network",
                                   "storage", "applications"}));
  EXPECT_EQ(LiveObjects(), before);
}

// The provider's monitors collector never polls: Ctrl+C during it cancels at the section's next
// poll, before its first monitor device (Wine's own) is read, and names the monitors.
TEST_F(RunInventoryTest, CtrlCDuringACollectorThatNeverPollsCancelsAndNamesIt) {
  provider.onCollect = [](const std::string& collector) {
    if (collector == "monitors")
      CancelState::Global().Interrupt();
  };
  const std::string expected = "inventory: cancelled while collecting monitors (1 entry visited): Ctrl+C was "
                               "pressed; nothing was printed\n";
  const RunResult all = Run();
  EXPECT_EQ(all.exitCode, ExitCancelled);
  EXPECT_EQ(all.err, expected);
  EXPECT_EQ(provider.calls, (Calls{"identity", "machine", "firmware", "monitors"}));

  CancelState::Global().Reset();
  options.sections = Only({Section::Monitors});
  const RunResult last = Run();
  EXPECT_EQ(last.exitCode, ExitCancelled);
  EXPECT_EQ(last.out, "");
  EXPECT_EQ(last.err, expected);
  EXPECT_EQ(LiveObjects(), before);
}

// The monitors and devices collectors, and the identity and firmware readers, never poll: the
// deadline is checked at the section's next poll (the monitors section polls once per monitor
// device, Wine's own among them) or when the section ends, the last one too, and the message names
// the section during which it passed.
TEST_F(RunInventoryTest, ATimeoutDuringACollectorThatNeverPollsCancelsAndNamesIt) {
  struct Case {
    std::vector<Section> sections;
    const char* slow; // the collector that outlasts the deadline
    bool fails;       // and then fails as well
    Calls calls;
    const char* section;
    const char* visited;
  };
  const Case cases[] = {
      {{Section::Monitors}, "monitors", false, {"monitors"}, "monitors", "1 entry"},
      {{Section::Monitors, Section::Applications}, "monitors", false, {"monitors"}, "monitors", "1 entry"},
      {{Section::Machine, Section::Monitors},
       "monitors",
       false,
       {"machine", "monitors"},
       "monitors",
       "1 entry"},
      {{Section::Devices}, "devices", false, {"devices"}, "connected devices", "0 entries"},
      {{Section::Devices, Section::Documents},
       "devices",
       true,
       {"devices"},
       "connected devices",
       "0 entries"},
      {{Section::Identity}, "identity", false, {"identity"}, "computer identity", "0 entries"},
      {{Section::Identity, Section::Firmware},
       "identity",
       false,
       {"identity"},
       "computer identity",
       "0 entries"},
      {{Section::Firmware, Section::Storage}, "firmware", true, {"firmware"}, "firmware", "0 entries"},
  };
  for (const Case& c : cases) {
    CancelState::Global().Reset();
    provider.calls.clear();
    provider.onCollect = [&c](const std::string& collector) {
      if (collector != c.slow)
        return;
      Sleep(600); // twice the deadline, which the sections before it stay well within
      if (c.fails)
        throw Tavrin::Native::Win32Exception(5ul, L"slow and failed");
    };
    options.sections = Only(c.sections);
    options.timeoutSeconds = 0.3;
    const RunResult result = Run();
    EXPECT_EQ(result.exitCode, ExitCancelled) << c.section;
    EXPECT_EQ(result.out, "") << c.section;
    EXPECT_EQ(result.err, std::string("inventory: cancelled while collecting ") + c.section + " (" +
                              c.visited + " visited): the 0.3 s timeout passed; nothing was printed\n");
    EXPECT_EQ(provider.calls, c.calls) << c.section;
    EXPECT_EQ(provider.callback, nullptr);
    EXPECT_EQ(LiveObjects(), before) << c.section;
  }
}

// A failed section does not take the report down: the others are printed, the failed one is named
// with its message and HRESULT, and the exit code says the report is partial.
TEST_F(RunInventoryTest, AFailedSectionLeavesAPartialReport) {
  options.sections = ProviderSections();
  provider.onCollect = [](const std::string& collector) {
    if (collector == "recent")
      throw Tavrin::Native::Win32Exception(2ul, L"DataProvider::CollectRecentDocumentsInfo");
    if (collector == "machine") // one processor key too many
      throw Tavrin::Native::PreconditionException(
          L"DataProvider::CollectMachineInfo (nbProcessorsFromRegistry != nbProcessorsFromSystem)");
  };
  const RunResult text = Run();
  EXPECT_EQ(text.exitCode, ExitPartial);
  EXPECT_EQ(text.out.rfind("Machine\n"
                           "  error: DataProvider::CollectMachineInfo (nbProcessorsFromRegistry != "
                           "nbProcessorsFromSystem) (HRESULT 0x00000000)\n"
                           "\n"
                           "Monitors (1)\n",
                           0),
            0u)
      << text.out;
  EXPECT_NE(text.out.find("\nRecent documents\n"
                          "  error: DataProvider::CollectRecentDocumentsInfo - File not found. "
                          "(code=0x00000002) (HRESULT 0x80070002)\n"
                          "\nUser documents (1 type, 2 documents)\n"),
            std::string::npos)
      << text.out;
  EXPECT_EQ(text.err.rfind("inventory: error: machine information: DataProvider::CollectMachineInfo "
                           "(nbProcessorsFromRegistry != nbProcessorsFromSystem) (HRESULT 0x00000000)\n"
                           "inventory: error: recent documents: DataProvider::CollectRecentDocumentsInfo - ",
                           0),
            0u)
      << text.err;
  EXPECT_NE(text.err.find("(code=0x00000002) (HRESULT 0x80070002)\n"), std::string::npos) << text.err;

  options.format = ReportFormat::Json;
  const RunResult json = Run();
  EXPECT_EQ(json.exitCode, ExitPartial);
  const nlohmann::ordered_json report = nlohmann::ordered_json::parse(json.out);
  std::vector<std::string> keys;
  for (const auto& item : report.items())
    keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"monitors", "monitorDevices", "devices", "applications",
                                            "userDocuments", "errors"}));
  EXPECT_EQ(
      report["errors"]["machine"],
      (nlohmann::ordered_json{{"message", "DataProvider::CollectMachineInfo (nbProcessorsFromRegistry != "
                                          "nbProcessorsFromSystem)"},
                              {"code", "0x00000000"}}));
  EXPECT_EQ(report["errors"]["recentDocuments"]["code"], "0x80070002");
  EXPECT_EQ(report["errors"]["recentDocuments"]["message"].get<std::string>().rfind(
                "DataProvider::CollectRecentDocumentsInfo - ", 0),
            0u);
  EXPECT_EQ(report["errors"].size(), 2u);
  EXPECT_EQ(LiveObjects(), before);
}

// The monitors section reads the monitor devices after the provider's outputs: a device list that
// cannot be read fails the section, as a failing collector does, and the others are reported.
TEST_F(RunInventoryTest, MonitorDevicesThatCannotBeListedFailTheMonitorsSectionAlone) {
  TestSupport::SetupApiOverride failing;
  failing.Table().SetupDiGetClassDevsW = &NoDeviceSet;
  options.sections = Only({Section::Monitors, Section::Documents});
  options.format = ReportFormat::Json;
  const RunResult result = Run();
  EXPECT_EQ(result.exitCode, ExitPartial);
  EXPECT_EQ(provider.calls, (Calls{"monitors", "documents"}));
  const nlohmann::ordered_json report = nlohmann::ordered_json::parse(result.out);
  std::vector<std::string> keys;
  for (const auto& item : report.items())
    keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"userDocuments", "errors"}));
  EXPECT_EQ(report["errors"]["monitors"]["code"], "0x80070005");
  EXPECT_EQ(result.err.rfind("inventory: error: monitors: ", 0), 0u) << result.err;
  EXPECT_EQ(LiveObjects(), before);
}

// When every section fails there is no report: exit code 1 and one line per section.
TEST_F(RunInventoryTest, EverySectionFailedIsAnError) {
  const struct {
    std::function<void()> fail;
    std::string err;
    const char* code; // in the JSON errors, null without one
  } cases[] = {
      {[] {
         throw Tavrin::Native::PreconditionException(
             L"DataProvider::CollectMachineInfo (GlobalMemoryStatusEx() failed)");
       },
       "DataProvider::CollectMachineInfo (GlobalMemoryStatusEx() failed) (HRESULT 0x00000000)", "0x00000000"},
      {[] { throw Tavrin::Native::Exception(); }, "(no message) (HRESULT 0x00000000)", "0x00000000"},
      {[] { throw std::bad_alloc(); }, "std::bad_alloc", nullptr},
      {[] { throw 42; }, "unknown failure", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    provider.onCollect = [&](const std::string&) { c.fail(); };
    options.sections = SectionSet::All();
    const RunResult result = Run();
    EXPECT_EQ(result.exitCode, ExitFailure);
    EXPECT_EQ(result.out, "");
    std::string expected;
    for (const char* section :
         {"computer identity", "machine information", "firmware", "monitors", "connected devices",
          "network adapters", "drives", "installed applications", "recent documents", "user documents"})
      expected += "inventory: error: " + std::string(section) + ": " + c.err + "\n";
    EXPECT_EQ(result.err, expected);

    // One failed section beside one that succeeds: the JSON names it.
    options.sections = Only({Section::Machine, Section::Monitors});
    provider.onCollect = [&](const std::string& collector) {
      if (collector == "machine")
        c.fail();
    };
    options.format = ReportFormat::Json;
    const RunResult partial = Run();
    options.format = ReportFormat::Text;
    EXPECT_EQ(partial.exitCode, ExitPartial);
    const nlohmann::json report = nlohmann::json::parse(partial.out);
    EXPECT_EQ(report["errors"]["machine"]["code"], c.code ? nlohmann::json(c.code) : nlohmann::json(nullptr));
  }
  EXPECT_EQ(LiveObjects(), before);
}

// A documents folder set by the host that cannot be searched fails its section; it is not
// reported as a folder without documents.
TEST_F(RunInventoryTest, ADocumentsFolderBeyondThePathLengthFailsItsSection) {
  options.documentsFolder = L"C:\\" + std::wstring(300, L'd');
  options.sections = Only({Section::Monitors, Section::Documents});
  const RunResult result = Run();
  EXPECT_EQ(result.exitCode, ExitPartial);
  EXPECT_EQ(provider.calls, (Calls{"monitors"})); // the collector was not asked
  EXPECT_NE(result.out.find("User documents\n  error: the documents folder's path is too long to search - "),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.err.find("(HRESULT 0x800700CE)\n"), std::string::npos) << result.err;
}

TEST_F(RunInventoryTest, NoMachineInformationIsReportedAsUnavailable) {
  provider.machine = nullptr;
  options.sections = Only({Section::Machine});
  EXPECT_EQ(Run().out, "Machine\n  unavailable\n");
  options.format = ReportFormat::Json;
  EXPECT_EQ(Run().out, "{\n  \"machine\": null\n}\n");
}

// The readers that loop poll the run once per item, as the provider's collectors poll its
// callback: Ctrl+C or the deadline cancels inside them and names them.
TEST_F(RunInventoryTest, ANewSectionIsCancelledAtItsPolls) {
  const struct {
    Section section;
    const char* reader;
    const char* description;
  } cases[] = {{Section::Network, "network", "network adapters"}, {Section::Storage, "storage", "drives"}};
  for (const auto& c : cases) {
    CancelState::Global().Reset();
    provider.calls.clear();
    provider.polls = {{c.reader, 10}};
    provider.beforePoll = [](const std::string&, int poll) {
      if (poll == 4)
        CancelState::Global().Interrupt();
    };
    options.sections = Only({c.section, Section::Applications});
    const RunResult interrupted = Run();
    EXPECT_EQ(interrupted.exitCode, ExitCancelled) << c.reader;
    EXPECT_EQ(interrupted.out, "");
    EXPECT_EQ(interrupted.err, std::string("inventory: cancelled while collecting ") + c.description +
                                   " (4 entries visited): Ctrl+C was pressed; nothing was printed\n");
    EXPECT_EQ(provider.calls, Calls{c.reader});

    CancelState::Global().Reset();
    provider.polls = {{c.reader, 100000}};
    provider.beforePoll = [](const std::string&, int) { Sleep(1); };
    options.timeoutSeconds = 0.05;
    const RunResult timedOut = Run();
    options.timeoutSeconds = 0;
    EXPECT_EQ(timedOut.exitCode, ExitCancelled) << c.reader;
    EXPECT_EQ(
        timedOut.err.rfind(std::string("inventory: cancelled while collecting ") + c.description + " (", 0),
        0u)
        << timedOut.err;
    EXPECT_LT(CancelState::Global().Polls(), 1000u);
  }
  EXPECT_EQ(LiveObjects(), before);
}

// Each of the machine's own facts fails alone, as the provider's sections do: its heading and
// error in the report, its key in the JSON's errors, a line on standard error, exit code 3.
TEST_F(RunInventoryTest, ANewSectionThatFailsLeavesAPartialReport) {
  const struct {
    const char* reader;
    const char* heading;
    const char* key;
    const char* description;
  } cases[] = {
      {"identity", "Identity", "identity", "computer identity"},
      {"firmware", "Firmware", "firmware", "firmware"},
      {"network", "Network adapters", "network", "network adapters"},
      {"storage", "Drives", "storage", "drives"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reader);
    provider.onCollect = [&c](const std::string& collector) {
      if (collector == c.reader)
        throw Tavrin::Native::Win32Exception(5ul, L"ReadFacts (a call failed)");
    };
    options.sections = SectionSet::All();
    options.format = ReportFormat::Text;
    const RunResult text = Run();
    EXPECT_EQ(text.exitCode, ExitPartial);
    EXPECT_NE(text.out.find(std::string(c.heading) +
                            "\n  error: ReadFacts (a call failed) - Access denied. (code=0x00000005) "
                            "(HRESULT 0x80070005)\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\nUser documents (1 type, 2 documents)\n"), std::string::npos) << text.out;
    EXPECT_EQ(text.err,
              std::string("inventory: error: ") + c.description +
                  ": ReadFacts (a call failed) - Access denied. (code=0x00000005) (HRESULT 0x80070005)\n");

    options.format = ReportFormat::Json;
    const RunResult json = Run();
    EXPECT_EQ(json.exitCode, ExitPartial);
    const nlohmann::ordered_json report = nlohmann::ordered_json::parse(json.out);
    EXPECT_FALSE(report.contains(c.key));
    EXPECT_EQ(report["errors"].size(), 1u);
    EXPECT_EQ(report["errors"][c.key]["code"], "0x80070005");
    EXPECT_EQ(report.size(), 11u); // nine sections (the monitors with two keys) and the errors
  }
  EXPECT_EQ(LiveObjects(), before);
}
