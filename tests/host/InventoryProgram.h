#pragma once
// The installed inventory.exe, run as a user runs it, for the end-to-end tests.

#include "tests/support/ChildProcess.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace HostTests {

// Runs the package's inventory.exe with these arguments, capturing both its output streams.
TestSupport::ProgramRun RunInventoryProgram(const std::vector<std::wstring>& arguments);

// The keys of a JSON object, in their order.
std::vector<std::string> Keys(const nlohmann::ordered_json& object);

// Document folders of the test's own, so that each run counts exactly what the test put there and
// never what other tests left in the prefix's own folders.
class InventoryFolders : public ::testing::Test {
protected:
  // The arguments followed by --documents and --recent with these folders.
  std::vector<std::wstring> With(std::vector<std::wstring> arguments) const;

  TestSupport::TempFolder documents{L"e2e_docs"};
  TestSupport::TempFolder recent{L"e2e_recent"};
};

} // namespace HostTests
