#pragma once
// The host's command line: what to collect, where the document folders are, how to report.

#include "host/inventory/Sections.h"

#include <string>

struct HostOptions {
  bool json = false;
  SectionSet sections = SectionSet::All();
  std::wstring documentsFolder; // empty: the user's documents folder
  std::wstring recentFolder;    // empty: the user's recent-documents folder
  double timeoutSeconds = 0;    // 0: no timeout
};

struct CommandLine {
  enum class Action { Run, Help, Version, UsageError };

  Action action = Action::Run;
  HostOptions options;
  std::string text; // the help, the version, or the usage error's message (UTF-8)
};

// Never throws for any argument list; argv[0] is the program's own name.
CommandLine ParseCommandLine(int argc, const wchar_t* const* argv);
