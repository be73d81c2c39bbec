// inventory.exe: takes the inventory of this PC through DataProvider.dll and prints it, as a
// readable report, as JSON or as a fleet server's document, or sends it to a fleet server.
#include "host/delivery/MachineIdentity.h"
#include "host/delivery/Outbox.h"
#include "host/inventory/HostDeviceManager.h"
#include "host/program/CancelState.h"
#include "host/program/ComApartment.h"
#include "host/program/CommandLine.h"
#include "host/program/ConsoleInterrupt.h"
#include "host/program/FleetRun.h"
#include "host/program/FleetWriters.h"
#include "host/program/InventoryRun.h"
#include "host/program/Progress.h"
#include "host/program/StandardStreams.h"
#include "native/core/Exception.h"
#include "native/text/Utf8.h"
#include "provider/DataProvider.h"

#include <windows.h>

#include <optional>

namespace {

// Makes the device manager and the provider, then collects; the report is the options' text or
// JSON, or what the fleet writer makes. The device manager outlives the provider. COM, which the
// recent documents need for their shortcuts, is initialised only for a run that collects them:
// setting up an apartment costs more than a small run itself.
RunResult Collect(const HostOptions& options, const ReportWriter& fleetReport) {
  std::optional<ComApartment> com;
  if (options.sections.Has(Section::Recent))
    com.emplace();
  return ReportFailures([&]() -> RunResult {
    if (com && !com->Succeeded())
      throw Tavrin::Native::Exception(com->Result(), L"CoInitializeEx failed");
    HostDeviceManager devices;
    DataProvider provider(&devices);
    if (fleetReport)
      return RunInventory(provider, options, CancelState::Global(), fleetReport);
    return RunInventory(provider, options, CancelState::Global());
  });
}

// What a fleet report needs, settled before anything is collected: a policy value, an id or an
// outbox that is wrong fails the run at once.
struct FleetSetup {
  ReportPlan plan;
  FleetWriter writer;
  std::string deviceId;
  std::optional<Outbox> outbox;
};

FleetSetup PrepareFleet(const HostOptions& options) {
  FleetSetup setup;
  setup.plan = PlanReport(options, ReadsPolicy(options) ? ReadFleetPolicy() : FleetPolicy());
  FleetFormat format;
  if (!IsFleetFormat(setup.plan.format, format))
    return setup;
  setup.writer = ShippedFleetWriter(format);
  setup.deviceId = MachineDeviceId();
  if (!setup.plan.send)
    return setup;
  setup.plan.server.userAgent = FleetUserAgent();
  if (format == FleetFormat::Glpi)
    setup.plan.server.agentId = FromUtf8(MachineAgentId());
  setup.outbox = setup.plan.outboxFolder.empty() ? Outbox::MachineDefault() : Outbox(setup.plan.outboxFolder);
  return setup;
}

RunResult Run(const HostOptions& options) {
  FleetSetup setup;
  RunResult prepared = ReportFailures([&]() -> RunResult {
    setup = PrepareFleet(options);
    return RunResult();
  });
  if (prepared.exitCode != ExitSuccess)
    return prepared;
  ReportWriter fleetReport;
  if (setup.writer)
    fleetReport = [&setup](const Inventory& inventory) { return setup.writer(inventory, setup.deviceId); };
  RunResult collected = Collect(options, fleetReport);
  if (!setup.plan.send)
    return collected;
  return ReportFailures(
      [&]() { return DeliverReports(setup.plan.server, *setup.outbox, collected, CancelState::Global()); });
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
