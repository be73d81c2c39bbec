/*
 * Turns every outcome of a run into a RunResult. ReportFailures maps native exceptions, standard
 * exceptions and anything else to ExitFailure with one error line. RunInventory itself catches
 * only cancellation. The provider's cancel callback is installed only around Collect, and the
 * timer starts right before collection. The report is rendered only after cancel.Finish has
 * passed, so a cancelled run prints nothing on standard output.
 */
#include "host/InventoryRun.h"

#include "host/CancelState.h"
#include "host/Inventory.h"
#include "host/JsonReport.h"
#include "host/TextReport.h"
#include "host/Utf8.h"
#include "model/QevConfiguration.h"
#include "native/core/Exception.h"
#include "provider/IDataProvider.h"

#include <cstdio>
#include <exception>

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

RunResult FailureResult(const std::string& message) {
  return {ExitFailure, std::string(), "inventory: error: " + message + "\n"};
}

} // namespace

RunResult ReportFailures(const std::function<RunResult()>& step) {
  try {
    return step();
  } catch (const Tavrin::Native::Exception& error) {
    char code[32];
    // Printed as eight upper-case hex digits: a code of -2147024894 in a 32-bit long, cast to
    // unsigned long, shows as 0x80070002.
    snprintf(code, sizeof(code), "0x%08lX", static_cast<unsigned long>(error.code));
    // An empty native message still yields readable text before the HRESULT.
    return FailureResult((error.message.empty() ? "(no message)" : ToUtf8(error.message)) + " (HRESULT " +
                         code + ")");
  } catch (const std::exception& error) {
    return FailureResult(error.what());
  } catch (...) {
    return FailureResult("unknown failure");
  }
}

RunResult RunInventory(IDataProvider& provider, const HostOptions& options, CancelState& cancel) {
  return ReportFailures([&]() -> RunResult {
    try {
      if (!options.documentsFolder.empty())
        QevConfiguration::SetMyDocumentsPath(options.documentsFolder.c_str());
      if (!options.recentFolder.empty())
        QevConfiguration::SetMyRecentDocumentsPath(options.recentFolder.c_str());

      Inventory inventory;
      {
        // The scope closes before Finish, so the destructor clears the callback both after a
        // normal return and after a throw from Collect.
        CallbackInstalled callback(provider);
        cancel.StartTimer(options.timeoutSeconds);
        inventory.Collect(provider, options.sections, cancel);
      }
      // Ctrl+C during a collector that does not poll still cancels the run.
      cancel.Finish();
      return {ExitSuccess, options.json ? JsonReport(inventory) : TextReport(inventory), std::string()};
    } catch (const Tavrin::Native::OperationCanceledException&) {
      return {ExitCancelled, std::string(), "inventory: " + cancel.Describe() + "; nothing was printed\n"};
    }
  });
}
