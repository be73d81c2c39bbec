#pragma once
// Runs a program to its end and collects what it writes to its standard output, and to its
// standard error when asked.

#include <string>
#include <vector>

namespace TestSupport {

struct ProgramRun {
  bool started = false;       // CreateProcessW succeeded
  unsigned long exitCode = 0; // the program's exit code, once it has ended
  std::string output;         // the bytes the program wrote to its standard output
  std::string errors;         // the bytes it wrote to its standard error, when captured
  bool timedOut = false;      // ended by the time limit
  std::wstring Text() const;  // the output read as UTF-8
};

// The full path of a file in the folder of the running program (the build puts every program in
// one folder).
std::wstring ProgramBeside(const wchar_t* fileName);

struct RunOptions {
  bool captureErrors = false;       // else the program writes to this process's standard error
  unsigned long timeLimitMs = ~0ul; // the program is ended after this long; ~0: no limit
};

// Starts the program with the arguments and its standard output on a pipe (standard error too,
// when asked), reads the pipes to their end and waits for the program to exit.
ProgramRun RunProgram(const std::wstring& path, const std::vector<std::wstring>& arguments = {},
                      const RunOptions& options = RunOptions());

// One argument quoted for a command line so that the C runtime splits it back unchanged.
std::wstring QuoteArgument(const std::wstring& argument);

} // namespace TestSupport
