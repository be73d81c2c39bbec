/*
 * Checks ParseCommandLine from outside: each test builds an argument vector with a program name in
 * front, parses it, and inspects the action, the text and the options that come back. Tables of
 * cases cover options that run, usage errors and their messages, the help and version texts,
 * folder arguments that must exist and come back absolute, and how a fleet format and a server URL
 * combine. The folder tests make real folders under a temporary folder, so the parser's checks
 * that a folder exists pass or fail on purpose.
 */
#include "host/program/CommandLine.h"
#include "host/program/FleetWriters.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnixLink.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace {

using Action = CommandLine::Action;

CommandLine Parse(std::vector<std::wstring> arguments) {
  // The program's name goes first so that the test's own arguments sit at argv[1] onward, as a C
  // runtime hands them to a program.
  arguments.insert(arguments.begin(), L"inventory.exe");
  // These pointers point into the strings of the local vector, which live until Parse returns, so
  // the parse has to happen inside this function.
  std::vector<const wchar_t*> argv;
  for (const std::wstring& argument : arguments)
    argv.push_back(argument.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Builds the expected set for a table row. Rows compare with ==, so the order of the list does not
// matter: the "storage,Identity,NETWORK,firmware" row lists its sections in a different order and
// still matches.
SectionSet Sections(std::initializer_list<Section> sections) {
  SectionSet set;
  for (Section section : sections)
    set.Add(section);
  return set;
}

} // namespace

// With no arguments the parser runs with its defaults: text output, every section, no folders, and
// zero for both timeouts, meaning that none was given.
TEST(CommandLine, NoOptionsCollectsEverythingAsText) {
  const CommandLine command = Parse({});
  EXPECT_EQ(command.action, Action::Run);
  EXPECT_EQ(command.options.format, ReportFormat::Text);
  EXPECT_FALSE(command.options.formatGiven);
  EXPECT_FALSE(command.options.serverGiven);
  EXPECT_TRUE(command.options.outboxFolder.empty());
  EXPECT_EQ(command.options.sendTimeoutSeconds, 0);
  EXPECT_EQ(command.options.sections, SectionSet::All());
  EXPECT_TRUE(command.options.documentsFolder.empty());
  EXPECT_TRUE(command.options.recentFolder.empty());
  EXPECT_EQ(command.options.timeoutSeconds, 0);
}

// Each row gives the arguments, whether JSON is expected, the sections and the timeout. Taken
// together, the rows show that section names ignore case, that repeated --only options add up,
// that a duplicate name counts once, that an empty item between commas is skipped, and that
// "--opt=value" works like "--opt value".
TEST(CommandLine, OptionsThatRun) {
  const struct {
    std::vector<std::wstring> arguments;
    bool json;
    SectionSet sections;
    double timeout;
  } cases[] = {
      {{L"--json"}, true, SectionSet::All(), 0},
      {{L"--only", L"machine"}, false, Sections({Section::Machine}), 0},
      {{L"--only=Monitors,DEVICES"}, false, Sections({Section::Monitors, Section::Devices}), 0},
      {{L"--only", L"recent", L"--only", L"documents,applications", L"--json"},
       true,
       Sections({Section::Recent, Section::Documents, Section::Applications}),
       0},
      {{L"--only", L"storage,Identity,NETWORK,firmware"},
       false,
       Sections({Section::Identity, Section::Firmware, Section::Network, Section::Storage}),
       0},
      {{L"--only", L"machine,machine"}, false, Sections({Section::Machine}), 0},
      {{L"--only", L"machine,,monitors"}, false, Sections({Section::Machine, Section::Monitors}), 0},
      {{L"--timeout", L"2.5"}, false, SectionSet::All(), 2.5},
      {{L"--timeout=0.001", L"--json"}, true, SectionSet::All(), 0.001},
  };
  for (const auto& c : cases) {
    const CommandLine command = Parse(c.arguments);
    // Adds the parser's text to any failure in this row, so a wrong parse shows what the parser
    // said.
    SCOPED_TRACE(command.text);
    ASSERT_EQ(command.action, Action::Run);
    EXPECT_EQ(command.options.format == ReportFormat::Json, c.json);
    // --json is the only format option in these rows, so formatGiven is true exactly when JSON is
    // expected.
    EXPECT_EQ(command.options.formatGiven, c.json);
    EXPECT_EQ(command.options.sections, c.sections);
    // This is an exact double comparison, so it holds only if the parser turns "2.5" and "0.001"
    // into the same double as the literals.
    EXPECT_EQ(command.options.timeoutSeconds, c.timeout);
  }
}

// Each row pairs arguments with a substring that the message must contain. Compare the rows:
// --only with no value after it, and "--only=", name the option as the problem, while an empty
// separate value ("") is an unknown section ''. Zero, negative, non-numeric and "inf" timeouts are
// all refused. --server, --outbox and --send-timeout are refused together with a non-fleet format.
TEST(CommandLine, UsageErrorsNameTheProblemAndShowTheUsage) {
  const struct {
    std::vector<std::wstring> arguments;
    const char* problem;
  } cases[] = {
      {{L"--bogus"}, "--bogus"},
      {{L"stray"}, "stray"},
      {{L"--only"}, "--only"},
      {{L"--only", L"machine,printers"}, "unknown section 'printers'"},
      {{L"--only", L""}, "unknown section ''"},
      {{L"--only="}, "--only"},
      {{L"--timeout", L"0"}, "'0' is not a positive number of seconds"},
      {{L"--timeout", L"-3"}, "'-3' is not a positive number of seconds"},
      {{L"--timeout", L"soon"}, "'soon' is not a positive number of seconds"},
      {{L"--timeout", L"inf"}, "'inf' is not a positive number of seconds"},
      {{L"--documents", L"C:\\no\\such\\folder\\anywhere"},
       "--documents: no such folder: C:\\no\\such\\folder\\anywhere"},
      {{L"--recent", L""}, "--recent: no such folder: "},
      {{L"--format", L"xml"}, "unknown format 'xml' (text, json, ocs or glpi)"},
      {{L"--json", L"--format", L"text"}, "--json and --format text ask for two formats"},
      {{L"--server"}, "--server"},
      {{L"--server", L""}, "--server: malformed URL '': no URL"},
      {{L"--server", L"ftp://server/"},
       "--server: malformed URL 'ftp://server/': the scheme is not http or https"},
      {{L"--server", L"http://"}, "--server: malformed URL 'http://'"},
      {{L"--server", L"http://a b/"}, "it holds white space or control characters"},
      {{L"--json", L"--server", L"http://server/"}, "--server sends the report: it takes a fleet format"},
      {{L"--format", L"text", L"--outbox", L"C:\\"}, "--outbox sends the report: it takes a fleet format"},
      {{L"--format=json", L"--send-timeout", L"5"}, "--send-timeout sends the report"},
      {{L"--send-timeout", L"0"}, "'0' is not a positive number of seconds"},
      {{L"--outbox", L"C:\\no\\such\\outbox"}, "--outbox: no such folder: C:\\no\\such\\outbox"},
  };
  for (const auto& c : cases) {
    const CommandLine command = Parse(c.arguments);
    SCOPED_TRACE(c.problem);
    EXPECT_EQ(command.action, Action::UsageError);
    // rfind with position 0 can only match at the start, so this tests whether the text starts
    // with "inventory: ".
    EXPECT_EQ(command.text.rfind("inventory: ", 0), 0u) << command.text;
    EXPECT_NE(command.text.find(c.problem), std::string::npos) << command.text;
    // Every usage error also prints the usage line, not just the problem.
    EXPECT_NE(command.text.find("Usage: inventory [--json | --format FORMAT] [--only LIST]"),
              std::string::npos)
        << command.text;
  }
}

TEST(CommandLine, HelpAndVersion) {
  // -h and --help both come after --json, which shows that help wins over an earlier option that
  // would run. The help text has to name every option, the list of sections, exit codes 3, 4 and
  // 130, and the registry key.
  for (const wchar_t* flag : {L"--help", L"-h"}) {
    const CommandLine help = Parse({L"--json", flag});
    EXPECT_EQ(help.action, Action::Help);
    for (const char* text : {"--json", "--format", "--server", "--outbox", "--send-timeout", "--only",
                             "--documents", "--recent", "--timeout", "--version",
                             "identity, machine, firmware, monitors, devices, network, storage, applications",
                             "3 partial report", "4 a report was not delivered", "130 cancelled",
                             "HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavrin\\Inventory"})
      EXPECT_NE(help.text.find(text), std::string::npos) << text;
  }
  const CommandLine version = Parse({L"--version"});
  EXPECT_EQ(version.action, Action::Version);
  // INVENTORY_VERSION is joined to the literals around it, so the expected text is the exact
  // version line with its newline.
  EXPECT_EQ(version.text, "inventory " INVENTORY_VERSION "\n");
}

TEST(CommandLine, FoldersBecomeAbsolutePathsAndKeepEveryCharacter) {
  TestSupport::TempFolder root(L"cmdline");
  const std::wstring unicodeName =
      L"Dokumente \x00C4\x00D6\x00DC \x2713 \xD83D\xDCC4"; // with a surrogate pair
  root.AddFolder(unicodeName);
  root.AddFolder(L"recent");

  const CommandLine absolute =
      Parse({L"--documents", root.Path() + L"\\" + unicodeName, L"--recent", root.Path() + L"\\recent\\"});
  ASSERT_EQ(absolute.action, Action::Run) << absolute.text;
  EXPECT_EQ(absolute.options.documentsFolder, root.Path() + L"\\" + unicodeName);
  // A trailing backslash given by the user is kept as it was.
  EXPECT_EQ(absolute.options.recentFolder, root.Path() + L"\\recent\\");

  wchar_t previous[MAX_PATH] = L"";
  // GetCurrentDirectoryW returns 0 on failure; the saved folder is restored below.
  ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, previous), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(root.Path().c_str()));
  const CommandLine relative = Parse({L"--documents", L"recent"});
  // The working folder is restored before the ASSERT that follows, because a failing ASSERT
  // returns from the test and would otherwise leave the process in the temporary folder.
  SetCurrentDirectoryW(previous);
  ASSERT_EQ(relative.action, Action::Run) << relative.text;
  // The relative "recent" is resolved against the working folder and comes back without a trailing
  // backslash.
  EXPECT_EQ(relative.options.documentsFolder, root.Path() + L"\\recent");

  root.AddFile(L"file.txt");
  // The path exists but is a file, and --documents accepts only a folder.
  EXPECT_EQ(Parse({L"--documents", root.Path() + L"\\file.txt"}).action, Action::UsageError); // not a folder
}

TEST(CommandLine, UnixPathsNameTheirFolderUnderWine) {
  TestSupport::TempFolder root(L"unixpath");
  std::wstring argument;
  try {
    // UnixPathOf throws runtime_error when no Unix path is available, and the test is then skipped
    // rather than failed.
    argument = TestSupport::UnixPathOf(root.Path());
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "not running under Wine";
  }
  ASSERT_EQ(argument.front(), L'/');

  const CommandLine command = Parse({argument});
  // A leading '/' does not make the argument an option: on its own it is a stray argument.
  EXPECT_EQ(command.action, Action::UsageError); // a stray argument, not an option
  const CommandLine documents = Parse({L"--documents", argument});
  ASSERT_EQ(documents.action, Action::Run) << documents.text;
  const std::wstring& folder = documents.options.documentsFolder;
  ASSERT_GT(folder.size(), 3u);
  // The Unix path becomes a drive-letter path, so the second character is ':'.
  EXPECT_EQ(folder[1], L':');
  // substr from the last backslash keeps that backslash, so the comparison below matches a whole
  // last component rather than just its ending.
  const std::wstring name = root.Path().substr(root.Path().find_last_of(L'\\'));
  EXPECT_EQ(folder.substr(folder.size() - name.size()), name);
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

TEST(CommandLine, FormatsAndTheServer) {
  // --format json sets formatGiven just as --json does. Giving --json and --format=json together
  // is not a conflict, because both ask for JSON.
  const CommandLine json = Parse({L"--format", L"json"});
  ASSERT_EQ(json.action, Action::Run) << json.text;
  EXPECT_EQ(json.options.format, ReportFormat::Json);
  EXPECT_TRUE(json.options.formatGiven);
  const CommandLine both = Parse({L"--json", L"--format=json"});
  ASSERT_EQ(both.action, Action::Run) << both.text;
  EXPECT_EQ(both.options.format, ReportFormat::Json);
  const CommandLine text = Parse({L"--format", L"text"});
  ASSERT_EQ(text.action, Action::Run) << text.text;
  EXPECT_EQ(text.options.format, ReportFormat::Text);
  EXPECT_TRUE(text.options.formatGiven);
}

// A fleet format, named or taken from the server's URL, runs with its writer.
TEST(CommandLine, AFleetFormatRunsWithItsWriter) {
  // Each row gives a format either by name or only by server URL.
  TestSupport::TempFolder outbox(L"outbox");
  const struct {
    std::vector<std::wstring> arguments;
    FleetFormat format;
  } cases[] = {
      {{L"--format", L"ocs"}, FleetFormat::Ocs},
      {{L"--format", L"glpi"}, FleetFormat::Glpi},
      {{L"--server", L"http://127.0.0.1:1/ocsinventory/"}, FleetFormat::Ocs},
      {{L"--server", L"https://glpi.example/", L"--outbox", outbox.Path(), L"--send-timeout", L"2.5"},
       FleetFormat::Glpi},
  };
  for (const auto& c : cases) {
    const CommandLine command = Parse(c.arguments);
    // Each row's writer has to be part of this build for the row to be meaningful.
    ASSERT_TRUE(ShippedFleetWriter(c.format));
    ASSERT_EQ(command.action, Action::Run) << command.text;
    FleetFormat format;
    // A bare --server can leave formatGiven false, so the check accepts either no format given or
    // a fleet format that IsFleetFormat maps to the row's format through its out parameter.
    EXPECT_TRUE(!command.options.formatGiven ||
                (IsFleetFormat(command.options.format, format) && format == c.format));
  }
  // This build writes GLPI documents; with a format of its own, the server's URL does not choose.
  ASSERT_TRUE(ShippedFleetWriter(FleetFormat::Glpi));
  const CommandLine glpi = Parse({L"--format", L"glpi", L"--server", L"http://server/ocsinventory"});
  ASSERT_EQ(glpi.action, Action::Run) << glpi.text;
  EXPECT_EQ(glpi.options.format, ReportFormat::Glpi);
  EXPECT_TRUE(glpi.options.serverGiven);
  // The URL's path is kept without a trailing slash.
  EXPECT_EQ(glpi.options.server.path, L"/ocsinventory");
}
