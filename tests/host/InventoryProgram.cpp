/*
 * Runs the inventory program named at build time by INVENTORY_EXE, lists a JSON object's keys in
 * their order, and appends the test's own document folders to a run's arguments.
 */
#include "InventoryProgram.h"

#ifndef INVENTORY_EXE
#error INVENTORY_EXE must name the installed inventory.exe
#endif

namespace HostTests {

TestSupport::ProgramRun RunInventoryProgram(const std::vector<std::wstring>& arguments) {
  std::wstring program = INVENTORY_EXE;
  // The built-in path may use forward slashes, and each one becomes a backslash before the program
  // is started.
  for (wchar_t& ch : program)
    if (ch == L'/')
      ch = L'\\';
  TestSupport::RunOptions options;
  options.captureErrors = true;
  options.timeLimitMs = 120000;
  return TestSupport::RunProgram(program, arguments, options);
}

std::vector<std::string> Keys(const nlohmann::ordered_json& object) {
  std::vector<std::string> keys;
  for (const auto& item : object.items())
    keys.push_back(item.key());
  return keys;
}

std::vector<std::wstring> InventoryFolders::With(std::vector<std::wstring> arguments) const {
  arguments.insert(arguments.end(), {L"--documents", documents.Path(), L"--recent", recent.Path()});
  return arguments;
}

} // namespace HostTests
