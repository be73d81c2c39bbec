// inventory.exe from the installed package against prepared fixtures: uninstall entries in the
// prefix's registry, document folders, shortcuts, a battery. The values must come back through
// the provider's collectors in both reports; a long documents walk can be cancelled by a timeout.
#include "InventoryProgram.h"
#include "UninstallEntry.h"

#include "native/core/NUniqueHandle.h"
#include "native/facts/AccountSid.h"
#include "native/text/Utf8.h"
#include "tests/facts/TestMonitor.h"
#include "tests/formats/EdidBuilder.h"
#include "tests/support/Shortcut.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestDevice.h"
#include "tests/support/UserHive.h"
#include "tests/support/WineAppVersion.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <windows.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <regex>
#include <set>

using HostTests::Keys;
using HostTests::RunInventoryProgram;
using HostTests::UninstallEntry;
using Json = nlohmann::ordered_json;

namespace {

Json RunJson(const std::vector<std::wstring>& arguments) {
  const auto run = RunInventoryProgram(arguments);
  EXPECT_EQ(run.exitCode, 0u) << run.errors;
  EXPECT_EQ(run.errors, "");
  return Json::parse(run.output, nullptr, false);
}

// A text value of a key under HKEY_LOCAL_MACHINE, trimmed; empty when it cannot be read.
std::string RegistryText(const std::wstring& key, const wchar_t* name) {
  wchar_t text[512] = L"";
  DWORD size = sizeof(text) - sizeof(wchar_t);
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) !=
      ERROR_SUCCESS)
    return std::string();
  std::string utf8 = ToUtf8(text);
  utf8.erase(0, utf8.find_first_not_of(" \t\r\n"));
  utf8.erase(utf8.find_last_not_of(" \t\r\n") + 1);
  return utf8;
}

// A number value, or null when it cannot be read.
Json RegistryNumber(const std::wstring& key, const wchar_t* name) {
  DWORD number = 0;
  DWORD size = sizeof(number);
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &number, &size) !=
      ERROR_SUCCESS)
    return nullptr;
  return number;
}

// The processors as the registry of the prefix describes them, in its order.
Json RegistryProcessors() {
  const std::wstring root = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\";
  HKEY key = nullptr;
  Json processors = Json::array();
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, root.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return processors;
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = 256;
    if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
      break;
    const std::wstring processor = root + name;
    processors.push_back({{"name", RegistryText(processor, L"ProcessorNameString")},
                          {"identifier", RegistryText(processor, L"Identifier")},
                          {"vendor", RegistryText(processor, L"VendorIdentifier")},
                          {"frequencyMHz", RegistryNumber(processor, L"~MHz")},
                          {"platformId", RegistryNumber(processor, L"Platform ID")}});
  }
  RegCloseKey(key);
  return processors;
}

// A text matched as it is by a regular expression.
std::string Literal(const std::string& text) {
  std::string pattern;
  for (char c : text) {
    if (std::strchr("\\^$.|?*+()[]{}", c))
      pattern += '\\';
    pattern += c;
  }
  return pattern;
}

using CollectorsE2E = HostTests::InventoryFolders;

} // namespace

// Machine information: processors, machine parts, PC type.
TEST_F(CollectorsE2E, MachineHoldsThisMachinesValues) {
  TestSupport::TestBattery battery; // a laptop now
  const Json json = RunJson(With({L"--json", L"--only", L"machine"}));
  const Json& machine = json["machine"];
  ASSERT_TRUE(machine.is_object()) << json.dump(2);
  EXPECT_EQ(Keys(machine), (std::vector<std::string>{"processors", "processorCount", "processorArchitecture",
                                                     "memoryBytes", "osName", "os", "pcType", "languages"}));
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof(memory);
  ASSERT_TRUE(GlobalMemoryStatusEx(&memory));
  EXPECT_EQ(machine["processors"], RegistryProcessors());
  EXPECT_EQ(machine["processors"].size(), system.dwNumberOfProcessors);
  EXPECT_EQ(machine["processorCount"], system.dwNumberOfProcessors);
  EXPECT_EQ(machine["processorArchitecture"], system.wProcessorArchitecture);
  EXPECT_EQ(machine["memoryBytes"], memory.ullTotalPhys);
  // The prefix's default version, Windows 7 SP1 workstation with Wine's product kind 0x1C.
  EXPECT_EQ(machine["osName"], "Windows 7 Ultimate N Service Pack 1 (build 7601), 32-bit");
  ASSERT_TRUE(machine["os"].is_string());
  EXPECT_NE(machine["os"], "");
  EXPECT_EQ(machine["pcType"], "Laptop");
  EXPECT_EQ(machine["languages"], Json({{"systemDefault", GetSystemDefaultLangID()},
                                        {"systemDefaultUI", GetSystemDefaultUILanguage()},
                                        {"userDefault", GetUserDefaultLangID()},
                                        {"userDefaultUI", GetUserDefaultUILanguage()}}));

  const auto text = RunInventoryProgram(With({L"--only", L"machine"}));
  EXPECT_EQ(text.exitCode, 0u);
  EXPECT_TRUE(std::regex_search(text.output, std::regex("\n  PC type +Laptop\n"))) << text.output;
  // The Windows line stands right above the operating system's text.
  const std::regex lines("\n  Windows +" +
                         Literal("Windows 7 Ultimate N Service Pack 1 (build 7601), 32-bit") +
                         "\n  Operating system +" + Literal(machine["os"].get<std::string>()) + "\n");
  EXPECT_TRUE(std::regex_search(text.output, lines)) << text.output;
}

// inventory.exe declares the releases it supports in its manifest, so the system tells it its true
// version, as RtlGetVersion does for the product name. (Without the manifest GetVersionExW would say
// 6.2.9200 under Wine's win81 and win10.)
TEST_F(CollectorsE2E, TheHostIsToldTheTrueVersion) {
  const struct {
    const wchar_t* wineVersion;
    const char* osName;
    const char* os;
  } versions[] = {
      // Wine reports win7 as a server (its product types of win7 and win2008r2 are swapped).
      {L"win7", "Windows Server 2008 R2 Standard Service Pack 1 (build 7601), 32-bit",
       "PlatformId=2, BuildNumber=7601, MajorVersion=6, MinorVersion=1, ProductType=3, SuiteMask=256, "
       "ProcessorArchitecture=0, Service Pack=Service Pack 1 Service Pack 1 (build 7601)"},
      {L"win8", "Windows 8 Ultimate N (build 9200), 32-bit",
       "PlatformId=2, BuildNumber=9200, MajorVersion=6, MinorVersion=2, ProductType=1, SuiteMask=256, "
       "ProcessorArchitecture=0 (build 9200)"},
      {L"win81", "Windows 8.1 Ultimate N (build 9600), 32-bit",
       "PlatformId=2, BuildNumber=9600, MajorVersion=6, MinorVersion=3, ProductType=1, SuiteMask=256, "
       "ProcessorArchitecture=0 (build 9600)"},
      {L"win10", "Windows 10 Ultimate N (build 18362), 32-bit",
       "PlatformId=2, BuildNumber=18362, MajorVersion=10, MinorVersion=0, ProductType=1, SuiteMask=256, "
       "ProcessorArchitecture=0 (build 18362)"},
  };
  for (const auto& version : versions) {
    TestSupport::WineAppVersion wine(L"inventory.exe", version.wineVersion);
    ASSERT_EQ(wine.Error(), 0);
    const Json json = RunJson(With({L"--json", L"--only", L"machine"}));
    EXPECT_EQ(json["machine"]["osName"], version.osName) << json.dump(2);
    EXPECT_EQ(json["machine"]["os"], version.os) << json.dump(2);
  }
}

// The manifest asks for long-path awareness too; Wine shows no effect of it, so the resource itself
// is read.
TEST(InventoryManifest, DeclaresEverySupportedReleaseAndLongPathAwareness) {
  HMODULE image = LoadLibraryExW(INVENTORY_EXE, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(image, nullptr) << GetLastError();
  HRSRC resource = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); // RT_MANIFEST
  ASSERT_NE(resource, nullptr) << GetLastError();
  const char* bytes = static_cast<const char*>(LockResource(LoadResource(image, resource)));
  ASSERT_NE(bytes, nullptr);
  const std::string manifest(bytes, SizeofResource(image, resource));
  FreeLibrary(image);
  for (const char* release : {"e2011457-1546-43c5-a5fe-008deee3d3f0", "35138b9a-5d96-4fbd-8e2d-a2440225f93a",
                              "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38", "1f676c76-80e1-4239-95bb-83d0f6d0da78",
                              "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"})
    EXPECT_NE(manifest.find(std::string("<supportedOS Id=\"{") + release + "}\"/>"), std::string::npos)
        << release;
  EXPECT_TRUE(std::regex_search(
      manifest, std::regex("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
                           "true</longPathAware>")));
}

// A processor key more than the system has: the machine section fails, the others are still
// reported, and the report names the failure.
TEST_F(CollectorsE2E, AProcessorKeyTooManyLeavesAPartialReport) {
  const std::wstring extra = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\" +
                             std::to_wstring(RegistryProcessors().size() + 40);
  HKEY key = nullptr;
  // The hardware description is volatile: so must its new subkey be.
  ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, extra.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                            KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(key);
  struct Removed {
    const std::wstring& path;
    ~Removed() { RegDeleteKeyW(HKEY_LOCAL_MACHINE, path.c_str()); }
  } removed{extra};

  const auto run = RunInventoryProgram(With({L"--json", L"--only", L"machine,monitors"}));
  EXPECT_EQ(run.exitCode, 3u) << run.errors;
  EXPECT_EQ(run.errors, "inventory: error: machine information: DataProvider::CollectMachineInfo "
                        "(nbProcessorsFromRegistry != nbProcessorsFromSystem) (HRESULT 0x00000000)\n");
  const Json json = Json::parse(run.output, nullptr, false);
  EXPECT_EQ(Keys(json), (std::vector<std::string>{"monitors", "monitorDevices", "errors"})) << run.output;
  EXPECT_EQ(json["errors"],
            Json({{"machine",
                   {{"message", "DataProvider::CollectMachineInfo (nbProcessorsFromRegistry != "
                                "nbProcessorsFromSystem)"},
                    {"code", "0x00000000"}}}}));

  const auto text = RunInventoryProgram(With({L"--only", L"machine,monitors"}));
  EXPECT_EQ(text.exitCode, 3u);
  EXPECT_EQ(
      text.output.rfind("Machine\n  error: DataProvider::CollectMachineInfo (nbProcessorsFromRegistry != "
                        "nbProcessorsFromSystem) (HRESULT 0x00000000)\n\nMonitors (1)\n",
                        0),
      0u)
      << text.output;
}

// The keys of an element of "applications", in their order.
const std::vector<std::string> ApplicationKeys = {
    "name", "publisher", "version", "installDate", "installLocation", "estimatedSizeBytes",
    "view", "scope",     "userSid", "userName"};

// The elements of "applications" whose texts hold the tag.
Json Tagged(const Json& json, const std::wstring& tag) {
  Json tagged = Json::array();
  for (const Json& application : json["applications"]) {
    EXPECT_EQ(Keys(application), ApplicationKeys);
    if (application.dump().find(ToUtf8(tag)) != std::string::npos)
      tagged.push_back(application);
  }
  return tagged;
}

// The account this program runs as, as the report names it: its SID and "DOMAIN\name".
struct CurrentUser {
  std::string sid, name;
};
CurrentUser TheCurrentUser() {
  using namespace Tavrin::Native;
  CurrentUser user;
  const std::optional<SidBytes> sid = ProcessUserSid();
  const std::optional<std::wstring> text = sid ? SidText(*sid) : std::nullopt;
  const std::optional<AccountName> account = sid ? LookupAccount(*sid) : std::nullopt;
  if (text && account)
    user = {ToUtf8(*text), ToUtf8(account->Qualified())};
  return user;
}

// An element of "applications" with nothing but its texts, of the machine's 32-bit registry (this
// prefix's only view) or of a user.
Json Application(const std::wstring& name, const std::string& publisher, const std::string& version,
                 const CurrentUser* user = nullptr) {
  return {{"name", ToUtf8(name)},
          {"publisher", publisher},
          {"version", version},
          {"installDate", nullptr},
          {"installLocation", nullptr},
          {"estimatedSizeBytes", nullptr},
          {"view", "32-bit"},
          {"scope", user ? "user" : "machine"},
          {"userSid", user ? Json(user->sid) : Json(nullptr)},
          {"userName", user ? Json(user->name) : Json(nullptr)}};
}

// Installed applications: both hives, filters, duplicates within each, texts beyond ASCII.
TEST_F(CollectorsE2E, ApplicationsFromThePreparedRegistry) {
  const std::wstring tag = L"HostE2E-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring zebra = L"Z\x00E8"
                             L"bre \x2713 " +
                             tag;
  UninstallEntry machineTool(HKEY_LOCAL_MACHINE, tag + L"-tool", L"Machine Tool " + tag, L"Tavrin Test",
                             L"1.0");
  UninstallEntry machineAgain(HKEY_LOCAL_MACHINE, tag + L"-tool2", L"Machine Tool " + tag, L"Tavrin Test",
                              L"1.0");
  UninstallEntry userZebra(HKEY_CURRENT_USER, tag + L"-zebra", zebra, L"B\x00F6hm GmbH", L"2.5");
  UninstallEntry userAlpha(HKEY_CURRENT_USER, tag + L"-alpha", L"  alpha " + tag + L" ", L"", L"");
  UninstallEntry hidden(HKEY_CURRENT_USER, tag + L"-hidden", L"Hidden " + tag, L"Tavrin Test", L"1.0", 1);
  UninstallEntry nameless(HKEY_CURRENT_USER, tag + L"-nameless", L"", L"Tavrin Test " + tag, L"3.0");
  UninstallEntry twice(HKEY_CURRENT_USER, tag + L"-twice", L"Machine Tool " + tag, L"Tavrin Test", L"1.0");

  const Json json = RunJson(With({L"--json", L"--only", L"applications"}));
  const Json ours = Tagged(json, tag);
  // The machine's entries first, the same application once; then the user's, in the registry's
  // order, where the machine's application is listed again; hidden and nameless entries are not
  // listed.
  const CurrentUser user = TheCurrentUser();
  ASSERT_FALSE(user.sid.empty() || user.name.empty());
  const Json expected = {Application(L"Machine Tool " + tag, "Tavrin Test", "1.0"),
                         Application(L"alpha " + tag, "", "", &user),
                         Application(L"Machine Tool " + tag, "Tavrin Test", "1.0", &user),
                         Application(zebra, "B\xC3\xB6hm GmbH", "2.5", &user)};
  EXPECT_EQ(ours, expected) << json.dump(2);

  // The readable report sorts by name; equal names keep the scopes' order.
  const auto text = RunInventoryProgram(With({L"--only", L"applications"}));
  EXPECT_EQ(text.exitCode, 0u);
  const size_t alphaLine = text.output.find("\n  " + ToUtf8(L"alpha " + tag));
  const size_t toolLine = text.output.find("\n  " + ToUtf8(L"Machine Tool " + tag));
  const size_t zebraLine = text.output.find("\n  " + ToUtf8(zebra));
  ASSERT_NE(alphaLine, std::string::npos) << text.output;
  ASSERT_NE(toolLine, std::string::npos) << text.output;
  ASSERT_NE(zebraLine, std::string::npos) << text.output;
  EXPECT_LT(alphaLine, toolLine);
  EXPECT_LT(toolLine, zebraLine);
  const std::string toolRows = text.output.substr(toolLine, zebraLine + 1 - toolLine);
  EXPECT_NE(toolRows.find("unavailable  unavailable  32-bit  machine\n"), std::string::npos) << toolRows;
  EXPECT_NE(toolRows.find("unavailable  unavailable  32-bit  user " + user.name + "\n"), std::string::npos)
      << toolRows;
  EXPECT_EQ(text.output.find(ToUtf8(L"Hidden " + tag)), std::string::npos);
}

// What installers write into the details, well-formed or not: each value that is not in its
// documented form is unavailable, alone; the entry stays and the section succeeds.
TEST_F(CollectorsE2E, ApplicationDetailsOfEveryShape) {
  const std::wstring tag = L"Details-" + std::to_wstring(GetCurrentProcessId());
  const auto text = [](const std::wstring& value) {
    const std::wstring terminated = value + L'\0';
    const auto* bytes = reinterpret_cast<const BYTE*>(terminated.data());
    return std::vector<BYTE>(bytes, bytes + terminated.size() * sizeof(wchar_t));
  };
  const struct Row {
    const wchar_t* value;
    DWORD type;
    std::vector<BYTE> bytes;
    Json expected; // the value's field in the report
  } rows[] = {
      {L"InstallDate", REG_SZ, text(L"20130115"), "2013-01-15"},
      {L"InstallDate", REG_SZ, text(L"2013-30-10"), nullptr},
      {L"InstallDate", REG_SZ, text(L"0"), nullptr},
      {L"InstallDate", REG_SZ, text(L"yesterday"), nullptr},
      {L"InstallDate", REG_SZ, text(L"20130230"), nullptr},
      {L"InstallDate", REG_DWORD, {0x23, 0x8D, 0x33, 0x01}, nullptr}, // 20130115 as a number
      {L"EstimatedSize", REG_DWORD, {0xFF, 0xFF, 0xFF, 0xFF}, 4398046510080ULL},
      {L"EstimatedSize", REG_SZ, text(L"1234"), nullptr},
      {L"EstimatedSize", REG_BINARY, {0xD2, 0x04, 0x00, 0x00}, nullptr},
      {L"EstimatedSize", REG_QWORD, {0xD2, 0x04, 0, 0, 0, 0, 0, 0}, nullptr},
      {L"InstallLocation", REG_DWORD, {1, 0, 0, 0}, nullptr},
  };
  // Every entry has well-formed details but the one of its row.
  std::vector<std::unique_ptr<UninstallEntry>> entries;
  std::vector<Json> expected;
  for (size_t i = 0; i < std::size(rows); ++i) {
    const std::wstring name = tag + L"-" + (i < 9 ? L"0" : L"") + std::to_wstring(i + 1);
    entries.push_back(std::make_unique<UninstallEntry>(HKEY_LOCAL_MACHINE, name, name, L"Tavrin", L"1"));
    entries.back()->SetValue(L"InstallDate", REG_SZ, text(L"20240229"));
    entries.back()->SetValue(L"InstallLocation", REG_SZ, text(L"C:\\Tavrin\\" + name));
    entries.back()->SetValue(L"EstimatedSize", REG_DWORD, {0x0A, 0, 0, 0});
    entries.back()->SetValue(rows[i].value, rows[i].type, rows[i].bytes);
    Json application = Application(name, "Tavrin", "1");
    application["installDate"] = "2024-02-29";
    application["installLocation"] = ToUtf8(L"C:\\Tavrin\\" + name);
    application["estimatedSizeBytes"] = 10240;
    const char* field = rows[i].value == std::wstring(L"InstallDate")     ? "installDate"
                        : rows[i].value == std::wstring(L"EstimatedSize") ? "estimatedSizeBytes"
                                                                          : "installLocation";
    application[field] = rows[i].expected;
    expected.push_back(application);
  }
  // Control characters in a name: whole in the JSON, escaped in the text, one row.
  UninstallEntry escaped(HKEY_LOCAL_MACHINE, tag + L"-escaped", L"Evil\r\nrow\x1B[2J " + tag, L"", L"");
  expected.push_back(Application(L"Evil\r\nrow\x1B[2J " + tag, "", ""));

  const Json json = RunJson(With({L"--json", L"--only", L"applications"}));
  EXPECT_EQ(Tagged(json, tag), Json(expected)) << json.dump(2);

  const auto report = RunInventoryProgram(With({L"--only", L"applications"}));
  EXPECT_EQ(report.exitCode, 0u) << report.errors;
  // The row of the impossible date: its cell unavailable, the others as the entry says.
  EXPECT_TRUE(std::regex_search(
      report.output,
      std::regex("\n  " + ToUtf8(tag) + "-02 +Tavrin +1 +unavailable +10 KiB +32-bit +machine\n")))
      << report.output;
  EXPECT_NE(report.output.find("\n  Evil\\r\\nrow\\x1B[2J " + ToUtf8(tag) + "  "), std::string::npos)
      << report.output;
  EXPECT_EQ(report.output.find('\x1B'), std::string::npos);
}

// Another user's hive, loaded under HKEY_USERS as Windows loads it at a logon: a scope of its own,
// after the current user's, with the user's SID and no name where no account of this computer has
// the SID.
TEST_F(CollectorsE2E, ApplicationsOfAnotherUsersHive) {
  const std::wstring tag = L"Hive-" + std::to_wstring(GetCurrentProcessId());
  const std::wstring sid =
      L"S-1-5-21-1111111111-2222222222-3333333333-" + std::to_wstring(GetCurrentProcessId());
  const TestSupport::UserHive hive(sid);
  HKEY root = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_USERS, sid.c_str(), 0, KEY_ALL_ACCESS, &root), ERROR_SUCCESS);
  const Tavrin::Native::NRegistryKeyHandle rootOwner(root);
  UninstallEntry other(root, tag, L"Other's App " + tag, L"Tavrin", L"2");
  other.SetValue(L"EstimatedSize", REG_DWORD, {0x00, 0x04, 0x00, 0x00});
  UninstallEntry mine(HKEY_CURRENT_USER, tag, L"Other's App " + tag, L"Tavrin", L"2");

  const Json json = RunJson(With({L"--json", L"--only", L"applications"}));
  const CurrentUser user = TheCurrentUser();
  Json stranger = Application(L"Other's App " + tag, "Tavrin", "2");
  stranger["estimatedSizeBytes"] = 1048576;
  stranger["scope"] = "user";
  stranger["userSid"] = ToUtf8(sid);
  EXPECT_EQ(Tagged(json, tag), Json({Application(L"Other's App " + tag, "Tavrin", "2", &user), stranger}))
      << json.dump(2);

  const auto text = RunInventoryProgram(With({L"--only", L"applications"}));
  EXPECT_NE(text.output.find("1.0 MiB  32-bit  user " + ToUtf8(sid) + "\n"), std::string::npos)
      << text.output;
}

// User documents: the whole tree, counted by extension as found.
TEST_F(CollectorsE2E, UserDocumentsOfAFixtureFolder) {
  for (const wchar_t* file : {L"a.txt", L"b.TXT", L"sub\\c.txt", L"sub\\deeper\\archive.tar.gz",
                              L"My.Files\\readme", L"My.Files\\notes.txt", L".profile", L"README",
                              L"\x00DCn\x00EF"
                              L"c\x00F8"
                              L"de\\Bericht.pdf",
                              L"report.final.pdf", L"Datei.\x00FCn\x00EF"})
    documents.AddFile(file);
  documents.AddFolder(L"nothing\\here");

  const Json json = RunJson(With({L"--json", L"--only", L"documents"}));
  // Most frequent first, equal counts by type without regard to case; the keys in UTF-8.
  const Json expected = {{".txt", 3}, {".pdf", 2}, {".gz", 1}, {".TXT", 1}, {".\xC3\xBCn\xC3\xAF", 1}};
  EXPECT_EQ(json["userDocuments"], expected) << json.dump(2);

  const auto text = RunInventoryProgram(With({L"--only", L"documents"}));
  EXPECT_EQ(text.exitCode, 0u);
  EXPECT_NE(text.output.find("User documents (5 types, 8 documents)\n"), std::string::npos) << text.output;
}

// Recent documents: the targets of the shortcuts.
TEST_F(CollectorsE2E, RecentDocumentsFromShortcuts) {
  TestSupport::ComApartment com;
  const struct {
    const wchar_t* link;
    const wchar_t* target;
  } shortcuts[] = {
      {L"x.lnk", L"C:\\a\\x.doc"},
      {L"y.lnk", L"C:\\b\\y.doc"},
      {L"sheet.lnk", L"C:\\a\\sheet.XLS"},
      {L"folder.lnk", L"C:\\windows"},
      {L"noext.lnk", L"C:\\a\\README"},
      {L"dotted.lnk", L"C:\\my.folder\\readme"},
      {L"bericht.lnk", L"C:\\a\\Bericht.\x00E9t\x00E9"},
  };
  for (const auto& shortcut : shortcuts)
    TestSupport::WriteShortcut(recent.PathOf(shortcut.link), shortcut.target);
  recent.AddFile(L"notes.txt"); // not a shortcut

  const Json json = RunJson(With({L"--json", L"--only", L"recent"}));
  EXPECT_EQ(json["recentDocuments"], Json({{".doc", 2}, {".XLS", 1}, {".\xC3\xA9t\xC3\xA9", 1}}))
      << json.dump(2);
}

namespace {

// A documents tree of 200 folders of 50 files each, made once for the tests that walk it.
class LargeWalkE2E : public ::testing::Test {
protected:
  static constexpr int Folders = 200;
  static constexpr int FilesPerFolder = 50;

  static void SetUpTestSuite() {
    tree = std::make_unique<TestSupport::TempFolder>(L"e2e_large");
    for (int folder = 0; folder < Folders; ++folder)
      for (int file = 0; file < FilesPerFolder; ++file)
        tree->AddFile(L"d" + std::to_wstring(folder) + L"\\f" + std::to_wstring(file) + L".txt");
  }
  static void TearDownTestSuite() { tree.reset(); }

  static std::unique_ptr<TestSupport::TempFolder> tree;
};

std::unique_ptr<TestSupport::TempFolder> LargeWalkE2E::tree;

} // namespace

TEST_F(LargeWalkE2E, CompletesWithoutATimeout) {
  const Json json = RunJson({L"--json", L"--only", L"documents", L"--documents", tree->Path()});
  EXPECT_EQ(json["userDocuments"], Json({{".txt", Folders * FilesPerFolder}}));
}

TEST_F(LargeWalkE2E, TimeoutCancelsTheWalkAndPrintsNothing) {
  // How long the walk takes depends on the machine and its load, so the timeout is searched for
  // between one that let the walk complete and one that cancelled before it began. The test passes
  // on the first run that a poll inside the walk cancels, and fails when none does.
  double timeout = 0.05, completed = 0, early = 0;
  const auto next = [&] {
    if (completed > 0 && early > 0)
      return std::sqrt(completed * early);
    return completed > 0 ? completed / 4 : early * 4;
  };
  for (int attempt = 0; attempt < 12; ++attempt) {
    char text[32];
    snprintf(text, sizeof(text), "%g", timeout);
    const auto run = RunInventoryProgram({L"--json", L"--only", L"documents", L"--documents", tree->Path(),
                                          L"--timeout", std::wstring(text, text + strlen(text))});
    if (run.exitCode == 0) {
      completed = timeout;
      timeout = next();
      continue;
    }
    EXPECT_EQ(run.exitCode, 130u) << run.errors;
    EXPECT_EQ(run.output, "");
    std::smatch match;
    ASSERT_TRUE(
        std::regex_match(run.errors, match,
                         std::regex("inventory: cancelled while collecting user documents \\(([0-9]+) "
                                    "entr(y|ies) visited\\): the " +
                                    std::regex_replace(text, std::regex("\\."), "\\.") +
                                    " s timeout passed; nothing was printed\n")))
        << run.errors;
    const long visited = std::stol(match[1]);
    if (visited == 0) {
      early = timeout;
      timeout = next();
      continue;
    }
    EXPECT_LT(visited, Folders * (FilesPerFolder + 2)); // before the walk's end
    return;
  }
  ADD_FAILURE() << "no timeout cancelled the walk inside it (the last that let it complete: " << completed
                << " s, the last that cancelled before it: " << early << " s)";
}

TEST_F(LargeWalkE2E, OnlyLeavesTheWalkUndone) {
  // A run that leaves the documents out reports none of the tree. The deadline holds for the
  // monitors' section too, which loads the display's DLLs (some 50 ms under Wine): it is set far
  // beyond that.
  const Json json =
      RunJson({L"--json", L"--only", L"monitors", L"--documents", tree->Path(), L"--timeout", L"20"});
  EXPECT_EQ(Keys(json), (std::vector<std::string>{"monitors", "monitorDevices"}));
}

// The monitors' collector never polls. A deadline that passes while it runs (it loads the
// display's DLLs: tens of milliseconds under Wine) cancels the run at the section's first poll,
// before its first monitor device is read (or as the section begins, when the deadline has passed
// by then), also when it is the last section asked for, and the message names the monitors, not
// the section after.
TEST(TimeoutE2E, ADeadlinePassingInACollectorThatNeverPollsCancelsAndNamesIt) {
  for (const wchar_t* only : {L"monitors", L"monitors,applications"}) {
    const auto run = RunInventoryProgram({L"--only", only, L"--timeout", L"0.001"});
    EXPECT_EQ(run.exitCode, 130u) << run.output;
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(std::regex_match(run.errors, std::regex("inventory: cancelled while collecting monitors "
                                                        "\\((0 entries|1 entry) visited\\): the 0\\.001 s "
                                                        "timeout passed; nothing was printed\n")))
        << run.errors;
  }
}

// Monitor devices registered in the prefix, with EDID values of each kind in their device keys:
// each device's facts come back as its block has them, in both reports, beside Wine's own monitor,
// which its output still names.
TEST_F(CollectorsE2E, MonitorDevicesWithTheFactsOfTheirEdidBlocks) {
  using TestSupport::EdidBlock;
  const std::vector<std::uint8_t> dell = TestSupport::DesktopMonitorEdid();
  std::vector<std::uint8_t> damaged = dell;
  damaged[127] ^= 0x01;
  const Json none = {{"maker", nullptr}, {"productCode", nullptr}, {"serial", nullptr},   {"name", nullptr},
                     {"week", nullptr},  {"year", nullptr},        {"modelYear", nullptr}};
  const auto facts = [](Json edid, const char* state) {
    edid["edid"] = state;
    return edid;
  };
  const struct {
    const wchar_t* description; // null: none
    bool write;                 // false: no EDID value at all
    unsigned long type;
    std::vector<std::uint8_t> bytes;
    Json expected; // the device's object from "maker" on
  } cases[] = {
      {L"Dell P2414H (DisplayPort)", true, REG_BINARY, dell,
       facts({{"maker", "DEL"},
              {"productCode", 0x4093},
              {"serial", "7MT0186N1CXL"},
              {"name", "DELL P2414H"},
              {"week", 12},
              {"year", 2016},
              {"modelYear", nullptr}},
             "valid")},
      {L"Generic PnP Monitor", true, REG_BINARY,
       EdidBlock()
           .Manufacturer("SAM")
           .ProductCode(0x0E0F)
           .Descriptor(2, TestSupport::NameDescriptor, "SyncMaster")
           .Build(),
       facts({{"maker", "SAM"},
              {"productCode", 0x0E0F},
              {"serial", nullptr},
              {"name", "SyncMaster"},
              {"week", 1},
              {"year", 2016},
              {"modelYear", nullptr}},
             "valid")},
      {nullptr, true, REG_BINARY,
       EdidBlock().Manufacturer("GSM").ProductCode(0x5B09).SerialNumber(119459).Date(0xFF, 31).Build(),
       facts({{"maker", "GSM"},
              {"productCode", 0x5B09},
              {"serial", "119459"},
              {"name", nullptr},
              {"week", nullptr},
              {"year", nullptr},
              {"modelYear", 2021}},
             "valid")},
      {L"bad checksum", true, REG_BINARY, damaged, facts(none, "invalid")},
      {L"short block", true, REG_BINARY, std::vector<std::uint8_t>(dell.begin(), dell.begin() + 100),
       facts(none, "invalid")},
      {L"text value", true, REG_SZ, dell, facts(none, "invalid")},
      {L"empty value", true, REG_BINARY, {}, facts(none, "invalid")},
      {L"no value", false, REG_BINARY, {}, facts(none, "missing")},
  };
  std::vector<std::unique_ptr<TestSupport::TestMonitor>> monitors;
  for (const auto& c : cases) {
    monitors.push_back(std::make_unique<TestSupport::TestMonitor>());
    if (c.description)
      monitors.back()->SetDescription(c.description);
    if (c.write)
      monitors.back()->SetEdid(c.type, c.bytes);
  }

  const Json json = RunJson({L"--json", L"--only", L"monitors"});
  EXPECT_EQ(Keys(json), (std::vector<std::string>{"monitors", "monitorDevices"}));
  ASSERT_EQ(json["monitors"].size(), 1u);
  EXPECT_EQ(json["monitors"][0]["instanceId"], "DISPLAY\\DEFAULT_MONITOR\\0000&0000");
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    const std::string id = ToUtf8(monitors[i]->InstanceId());
    Json expected = {
        {"instanceId", id},
        {"description", cases[i].description ? Json(ToUtf8(cases[i].description)) : Json(nullptr)}};
    expected.update(cases[i].expected);
    int found = 0;
    for (const Json& device : json["monitorDevices"]) {
      if (device["instanceId"] != id)
        continue;
      ++found;
      EXPECT_EQ(device, expected);
    }
    EXPECT_EQ(found, 1) << id;
  }
  EXPECT_EQ(json["monitorDevices"].size(), monitors.size() + 1) << json["monitorDevices"].dump(2);

  const auto text = RunInventoryProgram({L"--only", L"monitors"});
  EXPECT_EQ(text.exitCode, 0u) << text.errors;
  const std::string row = "\n  " + Literal(ToUtf8(monitors[0]->InstanceId())) +
                          " +Dell P2414H \\(DisplayPort\\) +DEL +0x4093 +7MT0186N1CXL +DELL P2414H +12 +2016 "
                          "+unavailable +valid\n";
  EXPECT_TRUE(std::regex_search(text.output, std::regex(row))) << text.output;
  const std::string missing =
      "\n  " + Literal(ToUtf8(monitors.back()->InstanceId())) + " +no value( +unavailable){7} +missing\n";
  EXPECT_TRUE(std::regex_search(text.output, std::regex(missing))) << text.output;
  EXPECT_NE(text.output.find("Monitor devices (" + std::to_string(monitors.size() + 1) + ")\n"),
            std::string::npos);
}
