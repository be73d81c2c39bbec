#pragma once
// Where a run's report goes, and the sending of it: the kept reports of the outbox first, oldest
// first, then the new one, each removed from the outbox only once the server confirmed it.

#include "host/delivery/FleetPolicy.h"
#include "host/delivery/ReportSender.h"
#include "host/program/CommandLine.h"
#include "host/program/InventoryRun.h"

class CancelState;
class Outbox;

// What is done with the report: printed in a format, or sent.
struct ReportPlan {
  ReportFormat format = ReportFormat::Text;
  bool send = false;
  FleetServer server;        // when send: the URL, the format and the timeout; the caller adds the
                             // user agent and the GLPI agent id
  std::wstring outboxFolder; // when send: empty means the machine's default (Outbox::MachineDefault)
};

// A step of sending may take this long by default: WinHTTP's own connection timeout; long enough
// for a busy server to store a large inventory, and a scheduled run loses nothing by waiting.
constexpr double DefaultSendTimeoutSeconds = 60;

// Whether the run reads the machine's policy: unless the command line asked for text or JSON.
bool ReadsPolicy(const HostOptions& options);

// Pure: the plan from the command line and the policy, the command line winning value by value.
// The server is --server, else the policy's Server. The format is --format (or --json); else,
// with the policy's server, the policy's Format; else, with a server, the URL's (FormatForUrl);
// else text. The outbox is --outbox, else the policy's Outbox, else the machine's default.
ReportPlan PlanReport(const HostOptions& options, const FleetPolicy& policy);

// The user agent sent: "DataProvider-Inventory_v<version>".
std::wstring FleetUserAgent();

// Sends the outbox's kept reports of the server's format, oldest first, then the new report
// (collected.out, when the collection made one: exit code 0 or 3), and keeps the new one in the
// outbox unless the server confirmed it. After a server that cannot be reached nothing more is
// tried; a report the server refused, or answered with no answer of its own, stays and the next
// one is tried. Kept reports of the other format, unfinished ones and files not ours are left and
// named. A cancellation (Ctrl+C) between two reports stops the sending; the new report is kept.
//
// Standard output stays empty. Standard error has the collection's messages, then one line per
// report: "inventory: sent to URL (OCS: NO_ACCOUNT_UPDATE)", or why it was not delivered and where
// it is kept. The exit code: the collection's when every report was confirmed;
// ExitNotDelivered when one was not (and was kept); ExitFailure when the new report could not be
// kept (a full disk) or the outbox not read; ExitCancelled on Ctrl+C. A collection that made no
// report (cancelled, failed) sends nothing.
RunResult DeliverReports(const FleetServer& server, const Outbox& outbox, const RunResult& collected,
                         CancelState& cancel);
