// inventory.exe: takes the inventory of this PC through DataProvider.dll and prints it, as a
// readable report or as JSON.
#include "host/inventory/HostDeviceManager.h"
#include "host/program/CancelState.h"
#include "host/program/ComApartment.h"
#include "host/program/CommandLine.h"
#include "host/program/ConsoleInterrupt.h"
#include "host/program/InventoryRun.h"
#include "host/program/Progress.h"
#include "host/program/StandardStreams.h"
#include "native/core/Exception.h"
#include "provider/DataProvider.h"

#include <optional>

namespace {

// Makes the device manager and the provider, then runs. The device manager outlives the provider.
// COM, which the recent documents need for their shortcuts, is initialised only for a run that
// collects them: setting up an apartment costs more than a small run itself.
RunResult Run(const HostOptions& options) {
  std::optional<ComApartment> com;
  if (options.sections.Has(Section::Recent))
    com.emplace();
  return ReportFailures([&]() -> RunResult {
    if (com && !com->Succeeded())
      throw Tavrin::Native::Exception(com->Result(), L"CoInitializeEx failed");
    HostDeviceManager devices;
    DataProvider provider(&devices);
    return RunInventory(provider, options, CancelState::Global());
  });
}

// Writes the report and the messages; answers the exit code. A report that could not be written
// whole is an error, told on standard error unless its reader went away.
int Finish(int exitCode, const std::string& out, const std::string& err) {
  const unsigned long error = WriteStandardOutput(out);
  WriteStandardError(err);
  if (error == 0)
    return exitCode;
  if (!IsClosedPipe(error)) {
    const RunResult failed = ReportFailures([&]() -> RunResult {
      throw Tavrin::Native::Win32Exception(error, L"the report could not be written");
    });
    WriteStandardError(failed.err);
  }
  return ExitFailure;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
  // First of all, so that Ctrl+C never ends the process half-way through a collection.
  ConsoleInterrupt interrupt;

  const CommandLine command = ParseCommandLine(argc, argv);
  switch (command.action) {
  case CommandLine::Action::Help:
  case CommandLine::Action::Version:
    return Finish(ExitSuccess, command.text, std::string());
  case CommandLine::Action::UsageError:
    WriteStandardError(command.text);
    return ExitUsage;
  case CommandLine::Action::Run:
    break;
  }

  Progress progress = Progress::ForStandardError();
  CancelState::Global().SetProgress(&progress);
  const RunResult result = Run(command.options);
  CancelState::Global().SetProgress(nullptr);
  return Finish(result.exitCode, result.out, result.err);
}
