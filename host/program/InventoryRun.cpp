#include "host/program/InventoryRun.h"

#include "host/inventory/Failure.h"
#include "host/inventory/Inventory.h"
#include "host/program/CancelState.h"
#include "host/reports/JsonReport.h"
#include "host/reports/TextReport.h"
#include "model/QevConfiguration.h"
#include "native/core/Exception.h"
#include "native/text/Utf8.h"
#include "provider/IDataProvider.h"

namespace {

// Clears the provider's cancel callback however the run ends.
class CallbackInstalled {
public:
  explicit CallbackInstalled(IDataProvider& provider) : provider(provider) {
    provider.SetCancelCallback(&CancelState::Callback);
  }
  ~CallbackInstalled() { provider.SetCancelCallback(nullptr); }
  CallbackInstalled(const CallbackInstalled&) = delete;
  CallbackInstalled& operator=(const CallbackInstalled&) = delete;

private:
  IDataProvider& provider;
};

// One line of standard error per failed section, in report order.
std::string SectionErrors(const Inventory& inventory) {
  std::string text;
  for (const auto& [section, failure] : inventory.errors)
    text += "inventory: error: " + std::string(Description(section)) + ": " + failure.Text() + "\n";
  return text;
}

} // namespace

RunResult ReportFailures(const std::function<RunResult()>& step) {
  try {
    return step();
  } catch (...) {
    return {ExitFailure, std::string(), "inventory: error: " + CurrentFailure().Text() + "\n"};
  }
}

RunResult RunInventory(IDataProvider& provider, const HostOptions& options, CancelState& cancel) {
  const bool json = options.format == ReportFormat::Json;
  return RunInventory(provider, options, cancel, [json](const Inventory& inventory) {
    return json ? JsonReport(inventory) : TextReport(inventory);
  });
}

RunResult RunInventory(IDataProvider& provider, const HostOptions& options, CancelState& cancel,
                       const ReportWriter& write) {
  return ReportFailures([&]() -> RunResult {
    try {
      if (!options.documentsFolder.empty())
        QevConfiguration::SetMyDocumentsPath(options.documentsFolder.c_str());
      Inventory inventory;
      inventory.documentsRoot = options.documentsFolder;
      if (!options.recentFolder.empty())
        QevConfiguration::SetMyRecentDocumentsPath(options.recentFolder.c_str());
      {
        CallbackInstalled callback(provider);
        cancel.StartTimer(options.timeoutSeconds);
        inventory.Collect(provider, options.sections, cancel);
      }
      // Ctrl+C that comes after the last section has ended still cancels the run.
      cancel.Finish();
      if (inventory.errors.empty())
        return {ExitSuccess, write(inventory), std::string()};
      // Some sections failed: the others are reported, and the failed ones named in the report
      // and on standard error. When none succeeded there is no report.
      if (inventory.collected.IsEmpty())
        return {ExitFailure, std::string(), SectionErrors(inventory)};
      return {ExitPartial, write(inventory), SectionErrors(inventory)};
    } catch (const Tavrin::Native::OperationCanceledException&) {
      return {ExitCancelled, std::string(), "inventory: " + cancel.Describe() + "; nothing was printed\n"};
    }
  });
}
