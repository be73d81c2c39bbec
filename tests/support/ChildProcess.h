#pragma once
// Runs a program to its end and collects what it writes to its standard output.

#include <string>

namespace TestSupport {

struct ProgramRun {
  bool started = false;       // CreateProcessW succeeded
  unsigned long exitCode = 0; // the program's exit code, once it has ended
  std::string output;         // the bytes the program wrote to its standard output
  std::wstring Text() const;  // the output read as UTF-8
};

// The full path of a file in the folder of the running program (the build puts every program in
// one folder).
std::wstring ProgramBeside(const wchar_t *fileName);

// Starts the program with its standard output on a pipe, reads the pipe to its end and waits for
// the program to exit.
ProgramRun RunProgram(const std::wstring &path);

} // namespace TestSupport
