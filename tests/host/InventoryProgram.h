#pragma once
// The installed inventory.exe, run as a user runs it, for the end-to-end tests.

#include "ChildProcess.h"

#include <string>
#include <vector>

namespace HostTests {

// Runs the package's inventory.exe with these arguments.
ProcessResult RunInventoryProgram(const std::vector<std::wstring>& arguments);

std::string Utf8(const std::wstring& text);

} // namespace HostTests
