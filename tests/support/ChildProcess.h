#pragma once
// Runs a program to its end, or ends it at a time limit, and collects what it writes to its
// standard output, and to its standard error when asked.

#include <string>
#include <vector>

namespace TestSupport {

struct ProgramRun {
  bool started = false;       // CreateProcessW succeeded
  unsigned long exitCode = 0; // the program's exit code, once it has ended
  std::string output;         // the bytes the program wrote to its standard output
  std::string errors;         // the bytes it wrote to its standard error, when captured
  bool timedOut = false;      // ended by the time limit (the test has failed then)
  std::wstring Text() const;  // the output read as UTF-8
};

// The full path of a file in the folder of the running program (the build puts every program in
// one folder).
std::wstring ProgramBeside(const wchar_t* fileName);

struct RunOptions {
  bool captureErrors = false;         // else the program writes to this process's standard error
  unsigned long timeLimitMs = 120000; // the program is ended after this long and the test fails
};

// Starts the program with the arguments and its standard output on a pipe (standard error too,
// when asked), collects what it writes until it exits and then what is left in the pipes. A
// process the program started may live on with the pipes: it is not waited for. A program still
// running at the time limit is ended (exit code 1) and the current test fails.
ProgramRun RunProgram(const std::wstring& path, const std::vector<std::wstring>& arguments = {},
                      const RunOptions& options = RunOptions());

// One argument quoted for a command line so that the C runtime splits it back unchanged.
std::wstring QuoteArgument(const std::wstring& argument);

} // namespace TestSupport
