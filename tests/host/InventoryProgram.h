#pragma once
// The installed inventory.exe, run as a user runs it, for the end-to-end tests.

#include "tests/support/ChildProcess.h"

#include <string>
#include <vector>

namespace HostTests {

// Runs the package's inventory.exe with these arguments, capturing both its output streams.
TestSupport::ProgramRun RunInventoryProgram(const std::vector<std::wstring>& arguments);

} // namespace HostTests
