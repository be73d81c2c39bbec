#include "host/program/CommandLine.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnixLink.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

namespace {

using Action = CommandLine::Action;

CommandLine Parse(std::vector<std::wstring> arguments) {
  arguments.insert(arguments.begin(), L"inventory.exe");
  std::vector<const wchar_t*> argv;
  for (const std::wstring& argument : arguments)
    argv.push_back(argument.c_str());
  return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

SectionSet Sections(std::initializer_list<Section> sections) {
  SectionSet set;
  for (Section section : sections)
    set.Add(section);
  return set;
}

} // namespace

TEST(CommandLine, NoOptionsCollectsEverythingAsText) {
  const CommandLine command = Parse({});
  EXPECT_EQ(command.action, Action::Run);
  EXPECT_FALSE(command.options.json);
  EXPECT_EQ(command.options.sections, SectionSet::All());
  EXPECT_TRUE(command.options.documentsFolder.empty());
  EXPECT_TRUE(command.options.recentFolder.empty());
  EXPECT_EQ(command.options.timeoutSeconds, 0);
}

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
    SCOPED_TRACE(command.text);
    ASSERT_EQ(command.action, Action::Run);
    EXPECT_EQ(command.options.json, c.json);
    EXPECT_EQ(command.options.sections, c.sections);
    EXPECT_EQ(command.options.timeoutSeconds, c.timeout);
  }
}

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
  };
  for (const auto& c : cases) {
    const CommandLine command = Parse(c.arguments);
    SCOPED_TRACE(c.problem);
    EXPECT_EQ(command.action, Action::UsageError);
    EXPECT_EQ(command.text.rfind("inventory: ", 0), 0u) << command.text;
    EXPECT_NE(command.text.find(c.problem), std::string::npos) << command.text;
    EXPECT_NE(command.text.find("Usage: inventory [--json] [--only LIST]"), std::string::npos)
        << command.text;
  }
}

TEST(CommandLine, HelpAndVersion) {
  for (const wchar_t* flag : {L"--help", L"-h"}) {
    const CommandLine help = Parse({L"--json", flag});
    EXPECT_EQ(help.action, Action::Help);
    for (const char* text : {"--json", "--only", "--documents", "--recent", "--timeout", "--version",
                             "identity, machine, firmware, monitors, devices, network, storage, applications",
                             "3 partial report", "130 cancelled"})
      EXPECT_NE(help.text.find(text), std::string::npos) << text;
  }
  const CommandLine version = Parse({L"--version"});
  EXPECT_EQ(version.action, Action::Version);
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
  EXPECT_EQ(absolute.options.recentFolder, root.Path() + L"\\recent\\");

  wchar_t previous[MAX_PATH] = L"";
  ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, previous), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(root.Path().c_str()));
  const CommandLine relative = Parse({L"--documents", L"recent"});
  SetCurrentDirectoryW(previous);
  ASSERT_EQ(relative.action, Action::Run) << relative.text;
  EXPECT_EQ(relative.options.documentsFolder, root.Path() + L"\\recent");

  root.AddFile(L"file.txt");
  EXPECT_EQ(Parse({L"--documents", root.Path() + L"\\file.txt"}).action, Action::UsageError); // not a folder
}

TEST(CommandLine, UnixPathsNameTheirFolderUnderWine) {
  TestSupport::TempFolder root(L"unixpath");
  std::wstring argument;
  try {
    argument = TestSupport::UnixPathOf(root.Path());
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "not running under Wine";
  }
  ASSERT_EQ(argument.front(), L'/');

  const CommandLine command = Parse({argument});
  EXPECT_EQ(command.action, Action::UsageError); // a stray argument, not an option
  const CommandLine documents = Parse({L"--documents", argument});
  ASSERT_EQ(documents.action, Action::Run) << documents.text;
  const std::wstring& folder = documents.options.documentsFolder;
  ASSERT_GT(folder.size(), 3u);
  EXPECT_EQ(folder[1], L':');
  const std::wstring name = root.Path().substr(root.Path().find_last_of(L'\\'));
  EXPECT_EQ(folder.substr(folder.size() - name.size()), name);
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}
