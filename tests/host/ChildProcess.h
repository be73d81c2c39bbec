#pragma once
// Runs a program with its standard output and standard error captured, as a user's shell would,
// and waits for it to end.

#include <string>
#include <vector>

namespace HostTests {

struct ProcessResult {
  unsigned long exitCode = 0;
  std::string out; // the bytes the program wrote, unchanged
  std::string err;
  bool timedOut = false; // killed after the time limit
};

ProcessResult RunProgram(const std::wstring& program, const std::vector<std::wstring>& arguments,
                         unsigned long timeLimitMs = 120000);

// One argument quoted for a command line as the C runtime splits it.
std::wstring QuoteArgument(const std::wstring& argument);

} // namespace HostTests
