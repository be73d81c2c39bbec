#pragma once
// One run of the host against a provider: collects what the options ask for and renders the
// report, or the reason there is none. The caller writes the texts out.

#include "host/program/CommandLine.h"
#include "host/program/ExitCode.h"

#include <functional>
#include <string>

class CancelState;
class IDataProvider;
class Inventory;

struct RunResult {
  int exitCode = ExitSuccess;
  std::string out; // standard output: the whole report, or nothing
  std::string err; // standard error
};

// Points the data model at the option's folders, installs the cancel callback, collects and
// renders. Never throws: a cancellation gives ExitCancelled and an empty standard output. A
// section that fails is named with its message and HRESULT on standard error and in the report,
// and the others are reported: ExitPartial; when every section failed, or the run itself did,
// ExitFailure and an empty standard output.
RunResult RunInventory(IDataProvider& provider, const HostOptions& options, CancelState& cancel);

// The report of a snapshot, as it is printed or sent.
using ReportWriter = std::function<std::string(const Inventory& inventory)>;

// The same, the report written by the writer given (the options' text or JSON report above).
RunResult RunInventory(IDataProvider& provider, const HostOptions& options, CancelState& cancel,
                       const ReportWriter& write);

// Runs the step; whatever it throws becomes an ExitFailure result with the exception's message
// (and, for the library's exceptions, HRESULT) on one line of standard error:
// "inventory: error: <message> (HRESULT 0x80070002)\n".
RunResult ReportFailures(const std::function<RunResult()>& step);
