/*
 * Parses the host's arguments with CLI11 into a CommandLine: either the options of a run, or a
 * help, version or usage text to print. Validators reject unknown sections, unknown formats and
 * non-positive seconds during parsing. After parsing, ParseCommandLine reconciles --json with
 * --format, checks the server URL, refuses the sending options with a printed format, turns --only
 * names into a SectionSet, and resolves the folders. Every problem becomes a UsageError result
 * rather than an exception, and IsFleetFormat and FromFleetFormat translate between report formats
 * and fleet formats.
 */
#include "host/program/CommandLine.h"

#include "host/delivery/Outbox.h"
#include "host/program/FolderArgument.h"
#include "native/text/Utf8.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <iterator>
#include <vector>

#ifndef INVENTORY_VERSION
#error INVENTORY_VERSION must name the product version
#endif

namespace {

// Appended to every usage error after the "inventory: " message line.
const char* const Usage =
    "Usage: inventory [--json | --format FORMAT] [--only LIST] [--documents DIR] [--recent DIR]\n"
    "                 [--timeout SECONDS] [--server URL [--outbox DIR] [--send-timeout SECONDS]]\n"
    "Run 'inventory --help' for the options.\n";

const char* const Footer =
    R"(Sections for --only: identity, machine, firmware, monitors, devices, network, storage, applications,
recent, documents.
Formats: text, json, ocs (OCS Inventory XML), glpi (GLPI inventory JSON). With --server and no
format: ocs for a URL ending in /ocsinventory, glpi otherwise.
The server, the format and the outbox may also come from the machine's registry, under
HKEY_LOCAL_MACHINE\SOFTWARE\Tavrin\Inventory (Server, Format, Outbox); the command line wins.
Ctrl+C or --timeout cancels the collection: nothing is printed on standard output, nothing is sent.
Exit codes: 0 success, 1 error or report not written, 2 usage error, 3 partial report (some sections
failed), 4 a report was not delivered (it is kept in the outbox), 130 cancelled.)";

// Indexed by ReportFormat's value, so the order must stay text, json, ocs, glpi; FormatFromOption
// and the sending-option error rely on it.
const char* const FormatNames[] = {"text", "json", "ocs", "glpi"};

// An empty answer accepts the name and any other text is CLI11's error message; the section found
// is discarded here and looked up again after parsing.
CLI::Validator SectionNames() {
  return CLI::Validator(
      [](std::string& name) {
        Section section;
        return SectionFromOptionName(name, section) ? std::string() : "unknown section '" + name + "'";
      },
      "", "section name");
}

// Rejects text that is not a number, infinities, NaN, zero and negatives; e.g. "0" and "inf" fail,
// while "0.5" passes.
CLI::Validator Seconds() {
  return CLI::Validator(
      [](std::string& text) {
        double seconds = 0;
        if (!CLI::detail::lexical_cast(text, seconds) || !std::isfinite(seconds) || seconds <= 0)
          return "'" + text + "' is not a positive number of seconds";
        return std::string();
      },
      "", "positive seconds");
}

// The comparison keeps case, unlike that of section names, so "JSON" is refused.
CLI::Validator FormatNamesOnly() {
  return CLI::Validator(
      [](std::string& name) {
        for (const char* known : FormatNames) {
          if (name == known)
            return std::string();
        }
        return "unknown format '" + name + "' (text, json, ocs or glpi)";
      },
      "", "format");
}

// An empty name, meaning no --format, falls back to Text; any other name reaching here has already
// passed FormatNamesOnly.
ReportFormat FormatFromOption(const std::string& name) {
  for (std::size_t i = 0; i < std::size(FormatNames); ++i) {
    if (name == FormatNames[i])
      return static_cast<ReportFormat>(i);
  }
  return ReportFormat::Text;
}

CommandLine UsageError(const std::string& message) {
  CommandLine result;
  result.action = CommandLine::Action::UsageError;
  result.text = "inventory: " + message + "\n" + Usage;
  return result;
}

} // namespace

CommandLine ParseCommandLine(int argc, const wchar_t* const* argv) {
  // The second argument is the application's name, which CLI11 shows in the help.
  CLI::App app("Takes the inventory of this PC and prints it: its identity, the machine, firmware, "
               "monitors, connected devices, network adapters, drives, installed applications, recent and "
               "user documents (the provider's through DataProvider.dll).",
               "inventory");
  app.set_version_flag("--version", "inventory " INVENTORY_VERSION, "Print the version and exit");
  app.footer(Footer);

  bool json = false;
  std::string format, server, outbox;
  std::vector<std::string> only;
  std::string documents, recent;
  double timeout = 0, sendTimeout = 0;
  app.add_flag("--json", json, "Print one JSON document instead of the readable report (--format json)");
  app.add_option("--format", format, "The report's format: text, json, ocs or glpi")
      ->check(FormatNamesOnly())
      ->type_name("FORMAT");
  app.add_option("--only", only, "Collect only these sections (comma-separated)")
      ->delimiter(',')
      ->check(SectionNames())
      ->type_name("LIST");
  app.add_option("--documents", documents, "Count the documents of this folder instead of the user's")
      ->type_name("DIR");
  app.add_option("--recent", recent, "Read recent-document shortcuts from this folder instead of the user's")
      ->type_name("DIR");
  app.add_option("--timeout", timeout, "Cancel the collection after this many seconds")
      ->check(Seconds())
      ->type_name("SECONDS");
  app.add_option("--server", server, "Send the report to this server (http or https) instead of printing it")
      ->type_name("URL");
  app.add_option("--outbox", outbox,
                 "Keep reports that could not be delivered in this folder (default: "
                 "%ProgramData%\\Tavrin\\Inventory\\Outbox)")
      ->type_name("DIR");
  app.add_option("--send-timeout", sendTimeout,
                 "Give up on the server when a step of sending takes longer than this (default 60)")
      ->check(Seconds())
      ->type_name("SECONDS");

  // CLI11 reads narrow texts: hand it the arguments as UTF-8.
  std::vector<std::string> texts;
  // A negative argc reserves nothing instead of converting to a huge size.
  texts.reserve(static_cast<std::size_t>(argc > 0 ? argc : 0));
  for (int i = 0; i < argc; ++i)
    texts.push_back(ToUtf8(argv[i]));
  // The pointers point into texts, which must stay unchanged until parsing is done.
  std::vector<const char*> pointers;
  pointers.reserve(texts.size());
  for (const std::string& text : texts)
    pointers.push_back(text.c_str());

  CommandLine result;
  try {
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::CallForHelp&) {
    result.action = CommandLine::Action::Help;
    result.text = app.help();
    return result;
  } catch (const CLI::CallForVersion& version) {
    result.action = CommandLine::Action::Version;
    result.text = std::string(version.what()) + "\n";
    return result;
  } catch (const CLI::ParseError& error) {
    return UsageError(error.what());
  }

  HostOptions& options = result.options;
  // The count tells whether --format was given, even with an empty value.
  const bool formatGiven = app.count("--format") > 0;
  // --json together with --format json is the same request and is accepted.
  if (json && formatGiven && format != "json")
    return UsageError("--json and --format " + format + " ask for two formats");
  options.formatGiven = json || formatGiven;
  // --json wins. With neither flag, format is empty and Text results, while formatGiven stays
  // false, which leaves the format open to the fleet plan.
  options.format = json ? ReportFormat::Json : FormatFromOption(format);
  // Used only as IsFleetFormat's output.
  FleetFormat fleet;
  options.timeoutSeconds = timeout;
  options.sendTimeoutSeconds = sendTimeout;
  if (app.count("--server") > 0) {
    std::string problem;
    if (!ParseServerUrl(FromUtf8(server), options.server, problem))
      return UsageError("--server: malformed URL '" + server + "': " + problem);
    options.serverGiven = true;
  }
  // printed is true only for an explicitly named text or json report; when no format is named, the
  // sending options stay allowed.
  const bool printed = options.formatGiven && !IsFleetFormat(options.format, fleet);
  // E.g. --format json --outbox D fails with "--outbox sends the report: it takes a fleet format
  // (ocs or glpi), not json".
  for (const char* option : {"--server", "--outbox", "--send-timeout"}) {
    if (printed && app.count(option) > 0)
      return UsageError(std::string(option) +
                        " sends the report: it takes a fleet format (ocs or glpi), not " +
                        FormatNames[static_cast<int>(options.format)]);
  }
  // Without --only, options keep every section; with it, the set starts empty and holds only the
  // listed names. The validator has already accepted each name, so the lookup's answer is not
  // checked.
  if (!only.empty()) {
    options.sections = SectionSet::None();
    for (const std::string& name : only) {
      Section section;
      SectionFromOptionName(name, section);
      options.sections.Add(section);
    }
  }
  // The members are references, so assigning folder.folder writes straight into options.
  const struct {
    const char* option;
    const std::string& argument;
    std::wstring& folder;
  } folders[] = {{"--documents", documents, options.documentsFolder},
                 {"--recent", recent, options.recentFolder},
                 {"--outbox", outbox, options.outboxFolder}};
  for (const auto& folder : folders) {
    if (app.count(folder.option) == 0)
      continue;
    // An empty answer from ResolveFolder is reported as a missing folder.
    folder.folder = ResolveFolder(folder.argument);
    if (folder.folder.empty())
      return UsageError(std::string(folder.option) + ": no such folder: " + folder.argument);
  }
  // The limit applies to the resolved path; an outbox that was not given is empty and passes.
  if (options.outboxFolder.size() > MaxOutboxLength)
    return UsageError("--outbox: the folder's path is longer than " + std::to_string(MaxOutboxLength) +
                      " characters");
  return result;
}

// fleet is written only when true is returned.
bool IsFleetFormat(ReportFormat format, FleetFormat& fleet) {
  if (format == ReportFormat::Ocs)
    fleet = FleetFormat::Ocs;
  else if (format == ReportFormat::Glpi)
    fleet = FleetFormat::Glpi;
  else
    return false;
  return true;
}

ReportFormat FromFleetFormat(FleetFormat format) {
  // Any value other than Ocs maps to Glpi.
  return format == FleetFormat::Ocs ? ReportFormat::Ocs : ReportFormat::Glpi;
}
