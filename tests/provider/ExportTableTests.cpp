// DataProvider.dll exports exactly the names kept in provider/exports.txt, and every import of
// the shipped modules resolves (Wine would load a module with a missing import regardless).
#include "tests/support/PeImage.h"

#include <gtest/gtest.h>
#include <windows.h>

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
