#include "host/program/CommandLine.h"

#include "host/program/FolderArgument.h"
#include "native/text/Utf8.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <vector>

#ifndef INVENTORY_VERSION
#error INVENTORY_VERSION must name the product version
#endif

namespace {

const char* const Usage =
    "Usage: inventory [--json] [--only LIST] [--documents DIR] [--recent DIR] [--timeout SECONDS]\n"
    "Run 'inventory --help' for the options.\n";

const char* const Footer =
    R"(Sections for --only: identity, machine, firmware, monitors, devices, network, storage, applications,
recent, documents.
Ctrl+C or --timeout cancels the collection: nothing is printed on standard output.
Exit codes: 0 success, 1 error or report not written, 2 usage error, 3 partial report (some sections
failed), 130 cancelled.)";

CLI::Validator SectionNames() {
  return CLI::Validator(
      [](std::string& name) {
        Section section;
        return SectionFromOptionName(name, section) ? std::string() : "unknown section '" + name + "'";
      },
      "", "section name");
}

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

CommandLine UsageError(const std::string& message) {
  CommandLine result;
  result.action = CommandLine::Action::UsageError;
  result.text = "inventory: " + message + "\n" + Usage;
  return result;
}

} // namespace

CommandLine ParseCommandLine(int argc, const wchar_t* const* argv) {
  CLI::App app("Takes the inventory of this PC and prints it: its identity, the machine, firmware, "
               "monitors, connected devices, network adapters, drives, installed applications, recent and "
               "user documents (the provider's through DataProvider.dll).",
               "inventory");
  app.set_version_flag("--version", "inventory " INVENTORY_VERSION, "Print the version and exit");
  app.footer(Footer);

  bool json = false;
  std::vector<std::string> only;
  std::string documents, recent;
  double timeout = 0;
  app.add_flag("--json", json, "Print one JSON document instead of the readable report");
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

  // CLI11 reads narrow texts: hand it the arguments as UTF-8.
  std::vector<std::string> texts;
  texts.reserve(static_cast<std::size_t>(argc > 0 ? argc : 0));
  for (int i = 0; i < argc; ++i)
    texts.push_back(ToUtf8(argv[i]));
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
  options.json = json;
  options.timeoutSeconds = timeout;
  if (!only.empty()) {
    options.sections = SectionSet::None();
    for (const std::string& name : only) {
      Section section;
      SectionFromOptionName(name, section);
      options.sections.Add(section);
    }
  }
  const struct {
    const char* option;
    const std::string& argument;
    std::wstring& folder;
  } folders[] = {{"--documents", documents, options.documentsFolder},
                 {"--recent", recent, options.recentFolder}};
  for (const auto& folder : folders) {
    if (app.count(folder.option) == 0)
      continue;
    folder.folder = ResolveFolder(folder.argument);
    if (folder.folder.empty())
      return UsageError(std::string(folder.option) + ": no such folder: " + folder.argument);
  }
  return result;
}
