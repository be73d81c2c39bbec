#pragma once
// The host's exit codes.

enum ExitCode : int {
  ExitSuccess = 0,
  ExitFailure = 1,    // an error (also a report that could not be written): its message and HRESULT
                      // are on standard error
  ExitUsage = 2,      // a bad command line
  ExitPartial = 3,    // some sections failed: the report holds the others and names the failed ones
  ExitCancelled = 130 // Ctrl+C or the timeout; nothing was printed on standard output
};
