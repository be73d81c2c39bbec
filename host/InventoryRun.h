#pragma once
// One run of the host against a provider: collects what the options ask for and renders the
// report, or the reason there is none. The caller writes the texts out.

#include "host/CommandLine.h"
#include "host/ExitCode.h"

#include <string>

class CancelState;
class IDataProvider;

namespace Tavrin {
namespace Native {
class Exception;
}
} // namespace Tavrin

struct RunResult {
  int exitCode = ExitSuccess;
  std::string out; // standard output: the whole report, or nothing
  std::string err; // standard error
};

// Points the data model at the option's folders, installs the cancel callback, collects and
// renders. Never throws: a cancellation gives ExitCancelled, any failure ExitFailure, and in both
// cases an empty standard output.
RunResult RunInventory(IDataProvider& provider, const HostOptions& options, CancelState& cancel);

// "inventory: error: <message> (HRESULT 0x80070002)\n"
RunResult FailureResult(const Tavrin::Native::Exception& error);
RunResult FailureResult(const char* what);
