#pragma once
// The host's exit codes.

enum ExitCode : int {
  ExitSuccess = 0,
  ExitFailure = 1,    // an error: its message and HRESULT are on standard error
  ExitUsage = 2,      // a bad command line
  ExitCancelled = 130 // Ctrl+C or the timeout; nothing was printed on standard output
};
