/*
 * Decides whether and where a run sends its report, and carries out the sending. PlanReport merges
 * the command line with the registry policy into a ReportPlan. DeliverReports then runs a
 * Delivery, which first sends what the outbox keeps for the plan's format, and then either sends
 * the new report or keeps it in the outbox. Delivery collects the lines for standard error in err,
 * along with three flags that ExitCode turns into the run's exit code. Between sends it checks the
 * CancelState's Ctrl+C flag.
 */
#include "host/program/FleetRun.h"

#include "host/delivery/Outbox.h"
#include "host/inventory/Failure.h"
#include "host/program/CancelState.h"
#include "host/reports/ClientName.h"
#include "native/text/Utf8.h"

#include <algorithm>
#include <cmath>

// The policy counts only when no format was named or the named one is ocs or glpi; a run asked for
// text or json prints and ignores it.
bool ReadsPolicy(const HostOptions& options) {
  FleetFormat fleet;
  return !options.formatGiven || IsFleetFormat(options.format, fleet);
}

ReportPlan PlanReport(const HostOptions& options, const FleetPolicy& policy) {
  ReportPlan plan;
  plan.format = options.format;
  if (!ReadsPolicy(options))
    return plan;
  // A server on the command line wins; the policy's format is used only together with the policy's
  // server.
  const bool fromPolicy = !options.serverGiven && policy.hasServer;
  if (!options.serverGiven && !fromPolicy)
    return plan;
  plan.send = true;
  plan.server.url = options.serverGiven ? options.server : policy.server;
  FleetFormat format = FormatForUrl(plan.server.url);
  // The order is: a named format first, then the policy's, then FormatForUrl's choice. Here the
  // named format is always a fleet one, because ReadsPolicy passed.
  if (options.formatGiven)
    IsFleetFormat(options.format, format);
  else if (fromPolicy && policy.hasFormat)
    format = policy.format;
  plan.format = FromFleetFormat(format);
  plan.server.format = format;
  const double seconds =
      options.sendTimeoutSeconds > 0 ? options.sendTimeoutSeconds : DefaultSendTimeoutSeconds;
  // At least a millisecond, at most what WinHTTP takes (a day is plenty).
  plan.server.timeoutMilliseconds = static_cast<unsigned long>(std::ceil(std::min(seconds, 86400.0) * 1000));
  // The command line's outbox wins over the policy's.
  plan.outboxFolder = !options.outboxFolder.empty() ? options.outboxFolder : policy.outbox;
  return plan;
}

std::wstring FleetUserAgent() { return FromUtf8(FleetClientName()); }

namespace {

std::string Utf8(const std::wstring& text) { return ToUtf8(text); }

// Joins the names with ", ", e.g. a and b give "a, b".
std::string Names(const std::vector<std::wstring>& names) {
  std::string text;
  for (const std::wstring& name : names)
    text += (text.empty() ? "" : ", ") + Utf8(name);
  return text;
}

// What the outbox holds besides the reports this run sends.
std::string OutboxNotes(const Outbox& outbox, const Outbox::Listing& listing, FleetFormat format) {
  const std::string folder = Utf8(outbox.Folder());
  // The other fleet format is the one whose reports this run leaves in place.
  const FleetFormat other = format == FleetFormat::Ocs ? FleetFormat::Glpi : FleetFormat::Ocs;
  std::string notes;
  if (!listing.otherFormat.empty())
    notes += "inventory: the outbox " + folder + " keeps " + std::to_string(listing.otherFormat.size()) +
             " " + FormatTitle(other) + " report(s) for a run that sends " + FormatTitle(other) + ": " +
             Names(listing.otherFormat) + "\n";
  if (!listing.partial.empty())
    notes += "inventory: the outbox " + folder +
             " holds reports whose keeping never finished (a run stopped while writing them); they are not "
             "sent: " +
             Names(listing.partial) + "\n";
  if (!listing.foreign.empty())
    notes += "inventory: the outbox " + folder +
             " holds files that are not reports of ours; they are left alone: " + Names(listing.foreign) +
             "\n";
  return notes;
}

// The text of the exception being handled, for one line of standard error.
std::string CurrentText() { return CurrentFailure().Text(); }

class Delivery {
public:
  Delivery(const FleetServer& server, const Outbox& outbox, CancelState& cancel)
      : server(server), outbox(outbox), cancel(cancel), url(Utf8(server.url.text)) {}

  // Sends what the outbox keeps for this format; false when the server cannot be reached.
  bool SendKept() {
    Outbox::Listing listing;
    // A failed listing counts as a failure but answers true, so the new report is still sent.
    try {
      listing = outbox.List(server.format);
    } catch (...) {
      Error(CurrentText());
      failed = true;
      return true;
    }
    err += OutboxNotes(outbox, listing, server.format);
    for (std::size_t i = 0; i < listing.kept.size(); ++i) {
      if (Cancelled())
        return false;
      std::unique_ptr<KeptReport> kept;
      try {
        kept = outbox.Claim(listing.kept[i], server.format);
      } catch (...) {
        Error(CurrentText());
        notDelivered = true;
        continue;
      }
      if (!kept)
        continue; // another run sends it, or has sent it
      const SendOutcome outcome = SendReport(server, kept->Body());
      const std::string path = Utf8(kept->Path());
      // Stored means delivered, so the kept file is removed; if removal fails, the file stays in
      // the outbox and will be sent again.
      if (outcome.kind == SendOutcome::Kind::Stored) {
        try {
          kept->Remove();
        } catch (...) {
          Error(CurrentText() + "; it was delivered and will be sent again");
          failed = true;
        }
        err += "inventory: sent the kept report " + path + " to " + url + " (" + outcome.text + ")\n";
        continue;
      }
      notDelivered = true;
      Error("the kept report " + path + " was not delivered to " + url + ": " + outcome.text +
            "; it stays in the outbox");
      // Only an unreachable server stops the loop, while other refusals go on to the next kept
      // report. E.g. with 5 kept reports and the third unreachable, i is 2 and left is 2.
      if (outcome.kind == SendOutcome::Kind::Unreachable) {
        const std::size_t left = listing.kept.size() - i - 1;
        if (left > 0)
          Error(std::to_string(left) + " more kept report(s) were not tried; they stay in the outbox");
        return false;
      }
    }
    return true;
  }

  // Sends the new report, or keeps it when it is not confirmed (reason: why it was not sent).
  void SendNew(const std::string& body, bool reachable) {
    // Unless the server is unreachable or the run is cancelled, the new report is sent. The reason
    // for not sending is the last one set: a Ctrl+C overrides unreachability.
    std::string reason = reachable ? std::string() : "the server cannot be reached";
    if (Cancelled())
      reason = "the run was cancelled";
    if (reason.empty()) {
      const SendOutcome outcome = SendReport(server, body);
      if (outcome.kind == SendOutcome::Kind::Stored) {
        err += "inventory: sent to " + url + " (" + outcome.text + ")\n";
        return;
      }
      reason = outcome.text;
    }
    // A cancelled run still keeps its report but does not count it as not delivered; the cancelled
    // exit code takes precedence anyway.
    if (!cancelled)
      notDelivered = true;
    try {
      const std::wstring kept = outbox.Keep(server.format, body);
      Error("the report was not delivered to " + url + ": " + reason + "; it is kept in " + Utf8(kept));
    } catch (...) {
      failed = true;
      Error("the report was not delivered to " + url + ": " + reason +
            ", and it could not be kept: " + CurrentText());
    }
  }

  // The run's exit code, from the collection's.
  int ExitCode(int collected) const {
    // Precedence: cancelled over failed over not delivered; otherwise the collection's own code (0
    // or 3) stands.
    if (cancelled)
      return ExitCancelled;
    if (failed)
      return ExitFailure;
    if (notDelivered)
      return ExitNotDelivered;
    return collected;
  }

  std::string err;

private:
  void Error(const std::string& text) { err += "inventory: error: " + text + "\n"; }

  // The Ctrl+C line is added only once; later calls just answer true.
  bool Cancelled() {
    if (!cancelled && cancel.Interrupted()) {
      cancelled = true;
      err += "inventory: cancelled by Ctrl+C while sending\n";
    }
    return cancelled;
  }

  const FleetServer& server;
  const Outbox& outbox;
  CancelState& cancel;
  const std::string url;
  bool notDelivered = false, failed = false, cancelled = false;
};

} // namespace

RunResult DeliverReports(const FleetServer& server, const Outbox& outbox, const RunResult& collected,
                         CancelState& cancel) {
  // Only a successful or partial collection has a report to send; any other result passes through
  // unchanged.
  if (collected.exitCode != ExitSuccess && collected.exitCode != ExitPartial)
    return collected;
  Delivery delivery(server, outbox, cancel);
  delivery.err = collected.err;
  const bool reachable = delivery.SendKept();
  delivery.SendNew(collected.out, reachable);
  // out is emptied, because the report went to the server or the outbox instead of standard
  // output.
  return {delivery.ExitCode(collected.exitCode), std::string(), delivery.err};
}
