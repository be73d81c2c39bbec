#pragma once
// The host's exit codes.

enum ExitCode : int {
  ExitSuccess = 0,
  ExitFailure = 1,      // an error (also a report that could not be written): its message and HRESULT
                        // are on standard error
  ExitUsage = 2,        // a bad command line
  ExitPartial = 3,      // some sections failed: the report holds the others and names the failed ones
  ExitNotDelivered = 4, // a report (this run's, or one kept from before) was not delivered to the
                        // server: each one not delivered is kept in the outbox, and standard error
                        // says why
  ExitCancelled = 130   // Ctrl+C or the timeout; nothing was printed on standard output
};
