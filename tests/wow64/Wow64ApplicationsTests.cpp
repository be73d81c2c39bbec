// Runs in a 64-bit prefix, where this 32-bit program runs under WOW64: the machine's uninstall
// key has a 64-bit and a 32-bit view, and both must be listed, 64-bit view first.
#include "model/NullDeviceManager.h"
#include "native/facts/InstalledApplications.h"
#include "native/system/NativeSystemInfo.h"
#include "native/text/Utf8.h"
#include "provider/DataProvider.h"
#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <windows.h>

#include <algorithm>
#include <string>

namespace {

// The trailing backslash lets a subkey name be appended directly, e.g. L"TavrinWow64A" gives
// ...\Uninstall\TavrinWow64A.
const std::wstring Uninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// An uninstall entry in one view of one hive, removed again when the object goes.
class Entry {
public:
  // The view flag is ORed into the access mask, so the key is created in that registry view.
  // EXPECT is used rather than ASSERT because a constructor cannot return early from the test.
  Entry(HKEY root, REGSAM view, const std::wstring& subkey, const wchar_t* name)
      : root(root), view(view), path(Uninstall + subkey) {
    HKEY key = nullptr;
    EXPECT_EQ(
        RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view, nullptr, &key, nullptr), 0);
    // The size counts the terminating null: L"abc" is (3 + 1) * 2 = 8 bytes.
    EXPECT_EQ(RegSetValueExW(key, L"DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name),
                             static_cast<DWORD>((wcslen(name) + 1) * sizeof(wchar_t))),
              0);
    RegCloseKey(key);
  }
  // Deletes through the same view the key was created in. The result is ignored, and
  // RegDeleteKeyExW removes only a key that has no subkeys.
  ~Entry() { RegDeleteKeyExW(root, path.c_str(), view, 0); }

private:
  // Kept so that the destructor can reach the same key in the same view.
  HKEY root;
  REGSAM view;
  std::wstring path;
};

bool IsWow64() {
  BOOL wow64 = FALSE;
  // A failed IsWow64Process call counts as not running under WOW64.
  return IsWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

} // namespace

TEST(Wow64Applications, BothMachineViewsThenTheUser) {
  ASSERT_TRUE(IsWow64()) << "this test must run in a 64-bit prefix";
  EXPECT_TRUE(Tavrin::Native::RunsUnderWow64());
  // Under WOW64 the call with true is expected to give the 64-bit machine architecture, and the
  // call with false the 32-bit one.
  EXPECT_EQ(Tavrin::Native::ReadProcessorArchitecture(true), PROCESSOR_ARCHITECTURE_AMD64);
  EXPECT_EQ(Tavrin::Native::ReadProcessorArchitecture(false), PROCESSOR_ARCHITECTURE_INTEL);
  // Each Entry is constructed in this order and destroyed in reverse, so the keys it creates are
  // deleted when the test ends.
  Entry only64(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, L"TavrinWow64A", L"Tavrin 64-bit view app");
  Entry only32(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, L"TavrinWow64B", L"Tavrin 32-bit view app");
  Entry both64(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, L"TavrinWow64C", L"Tavrin app in both views");
  // This is the same subkey and name as both64, written through the other view, so the list should
  // show it only once.
  Entry both32(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, L"TavrinWow64C", L"Tavrin app in both views");
  // View 0 adds no view flag to the access mask.
  Entry user(HKEY_CURRENT_USER, 0, L"TavrinWow64D", L"Tavrin user app");

  NullDeviceManager devices;
  DataProvider provider(&devices);
  ApplicationInfoCollection applications;
  provider.CollectApplications(applications);

  std::vector<std::wstring> ours;
  // Only names starting with "Tavrin " are kept, so other installed applications do not affect the
  // comparison.
  for (ApplicationInfo* application : applications)
    if (application->DisplayName().Find(L"Tavrin ") == 0)
      ours.push_back(application->DisplayName().GetString());
  // The 64-bit view is enumerated first; the entry present in both views is listed once.
  EXPECT_EQ(ours, (std::vector<std::wstring>{L"Tavrin 64-bit view app", L"Tavrin app in both views",
                                             L"Tavrin 32-bit view app", L"Tavrin user app"}));
}

// The fuller list names the view each machine entry was read through; the user's key, which both
// views share, is given the system's own view. Read here, and through inventory.exe's report.
TEST(Wow64Applications, TheFullerListNamesTheViews) {
  ASSERT_TRUE(IsWow64()) << "this test must run in a 64-bit prefix";
  Entry only64(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, L"TavrinWow64E", L"Tavrin fuller 64-bit view app");
  Entry only32(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, L"TavrinWow64F", L"Tavrin fuller 32-bit view app");
  Entry both64(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY, L"TavrinWow64G", L"Tavrin fuller app in both views");
  Entry both32(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY, L"TavrinWow64G", L"Tavrin fuller app in both views");
  // Although this key is written through the 32-bit view, the expected list gives the user entry
  // "64-bit".
  Entry user(HKEY_CURRENT_USER, KEY_WOW64_32KEY, L"TavrinWow64H", L"Tavrin fuller user app");
  const std::vector<std::string> expected = {
      "machine Tavrin fuller 64-bit view app 64-bit", "machine Tavrin fuller app in both views 64-bit",
      "machine Tavrin fuller 32-bit view app 32-bit", "user Tavrin fuller user app 64-bit"};

  std::vector<std::string> read;
  // The empty lambda is passed as the callback that ReadInstalledApplications takes.
  for (const auto& scope : Tavrin::Native::ReadInstalledApplications([] {}))
    for (const auto& application : scope.applications)
      if (application.name.find(L"Tavrin fuller ") == 0)
        read.push_back(
            std::string(scope.kind == Tavrin::Native::ApplicationScope::Machine ? "machine " : "user ") +
            ToUtf8(application.name) + " " + Tavrin::Native::RegistryViewName(application.view));
  EXPECT_EQ(read, expected);

  // The program is run as a separate process, so its report reads the registry while these Entry
  // keys still exist.
  const TestSupport::ProgramRun run = TestSupport::RunProgram(TestSupport::ProgramBeside(L"inventory.exe"),
                                                              {L"--json", L"--only", L"applications"});
  ASSERT_EQ(run.exitCode, 0u) << run.output;
  // With exceptions turned off, invalid output gives a discarded value rather than throwing, and
  // the is_object check then fails with the raw output shown.
  const nlohmann::json json = nlohmann::json::parse(run.output, nullptr, false);
  ASSERT_TRUE(json.is_object()) << run.output;
  std::vector<std::string> reported;
  for (const nlohmann::json& application : json["applications"]) {
    const std::string name = application["name"];
    if (name.find("Tavrin fuller ") == 0)
      reported.push_back(application["scope"].get<std::string>() + " " + name + " " +
                         application["view"].get<std::string>());
  }
  // The report must match the in-process read exactly, including its order.
  EXPECT_EQ(reported, expected);
}
