#pragma once
// The host's command line: what to collect, where the document folders are, how to report, and
// where to send the report.

#include "host/delivery/ServerUrl.h"
#include "host/inventory/Sections.h"

#include <string>

// The report's format: the readable text, JSON, or the document a fleet server reads.
enum class ReportFormat { Text, Json, Ocs, Glpi };

struct HostOptions {
  ReportFormat format = ReportFormat::Text;
  bool formatGiven = false; // --format or --json named it
  SectionSet sections = SectionSet::All();
  std::wstring documentsFolder; // empty: the user's documents folder
  std::wstring recentFolder;    // empty: the user's recent-documents folder
  double timeoutSeconds = 0;    // 0: no timeout
  bool serverGiven = false;     // --server named a server
  ServerUrl server;
  std::wstring outboxFolder;     // --outbox; empty: the policy's or the machine's default
  double sendTimeoutSeconds = 0; // --send-timeout; 0: the default
};

struct CommandLine {
  enum class Action { Run, Help, Version, UsageError };

  Action action = Action::Run;
  HostOptions options;
  std::string text; // the help, the version, or the usage error's message (UTF-8)
};

// Never throws for any argument list; argv[0] is the program's own name. A server URL is checked
// here (ServerUrl.h).
CommandLine ParseCommandLine(int argc, const wchar_t* const* argv);

// The fleet format of a report format; false for text and JSON.
bool IsFleetFormat(ReportFormat format, FleetFormat& fleet);
ReportFormat FromFleetFormat(FleetFormat format);
