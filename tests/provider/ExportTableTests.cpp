// DataProvider.dll exports exactly the names kept in provider/exports.txt, every import of the
// shipped modules resolves (Wine would load a module with a missing import regardless), and the
// DLLs that only some collectors need are loaded when first called, not at start-up.
#include "tests/support/PeImage.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>

using namespace TestSupport;

namespace {
std::set<std::string> ExpectedExports() {
  std::ifstream file(EXPORTS_LIST);
  std::set<std::string> names;
  for (std::string line; std::getline(file, line);)
    if (!line.empty())
      names.insert(line.back() == '\r' ? line.substr(0, line.size() - 1) : line);
  return names;
}
} // namespace

TEST(ExportTable, ExactlyTheNamesOfTheInterface) {
  const std::set<std::string> expected = ExpectedExports();
  ASSERT_FALSE(expected.empty()) << "cannot read " << EXPORTS_LIST;
  std::set<std::string> actual;
  for (const std::string& name : PeImage(ProgramFolder() + L"DataProvider.dll").ExportNames())
    actual.insert(Demangle(name));
  EXPECT_EQ(actual, expected);
}

TEST(ExportTable, EveryImportOfTheModulesResolves) {
  for (const wchar_t* module : {L"DataProvider.dll", L"DataModel.dll", L"inventory.exe"}) {
    const std::vector<PeImport> imports = PeImage(ProgramFolder() + module).Imports();
    EXPECT_FALSE(imports.empty());
    for (const PeImport& import : imports) {
      HMODULE library = LoadLibraryA(import.module.c_str());
      ASSERT_NE(library, nullptr) << import.module;
      FARPROC address = import.name.empty() ? GetProcAddress(library, MAKEINTRESOURCEA(import.ordinal))
                                            : GetProcAddress(library, import.name.c_str());
      EXPECT_NE(address, nullptr) << import.module << "!" << import.name;
      FreeLibrary(library);
    }
  }
}

// The user interface, COM and shell DLLs (with the DLLs they load in turn) cost a run that
// never calls them about a third of its start-up, so the shipped modules import them delay-loaded: the
// import table that the loader resolves at start-up does not name them. WinHTTP too: only a run that
// sends a report needs it.
TEST(ExportTable, TheDelayLoadedDllsAreNotLoadedAtStartUp) {
  const std::set<std::string> delayed{"user32.dll", "ole32.dll", "shell32.dll", "shlwapi.dll", "winhttp.dll"};
  for (const wchar_t* module : {L"DataProvider.dll", L"DataModel.dll", L"inventory.exe"}) {
    std::set<std::string> imported;
    for (const PeImport& import : PeImage(ProgramFolder() + module).Imports()) {
      std::string name = import.module;
      std::transform(name.begin(), name.end(), name.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      imported.insert(name);
    }
    EXPECT_TRUE(imported.count("kernel32.dll")) << "the table was not read";
    for (const std::string& name : delayed)
      EXPECT_FALSE(imported.count(name)) << name << " is imported by " << module;
  }
}
