// User and recent documents over fixture folders, through the DLL.
#include "RecordingDeviceManager.h"

#include "model/QevConfiguration.h"
#include "native/core/Exception.h"
#include "provider/DataProvider.h"
#include "tests/support/CurrentDirectory.h"
#include "tests/support/Shortcut.h"
#include "tests/support/TempFolder.h"
#include "tests/support/UnixLink.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <map>
#include <thread>

using namespace TestSupport;
using Tavrin::Native::OperationCanceledException;

namespace {

using Counts = std::map<std::wstring, int>;

Counts CountsOf(const DocumentTypeInfoCollection& documents) {
  Counts counts;
  for (DocumentTypeInfo* item : documents)
    counts[item->GetKey().GetString()] = item->GetCount();
  return counts;
}

int polls = 0;
int cancelAt = 0;
void CancelAtPoll() {
  if (++polls == cancelAt)
    throw OperationCanceledException(L"walk cancelled");
}

// Collections point at a fixture folder for the length of a test.
class Documents : public ::testing::Test {
protected:
  void SetUp() override {
    QevConfiguration::SetMyDocumentsPath(documentsFolder.Path().c_str());
    QevConfiguration::SetMyRecentDocumentsPath(recentFolder.Path().c_str());
    polls = 0;
    cancelAt = 0;
  }
  void TearDown() override {
    QevConfiguration::SetMyDocumentsPath(L"");
    QevConfiguration::SetMyRecentDocumentsPath(L"");
  }

  void Shortcut(const std::wstring& name, const std::wstring& target) {
    WriteShortcut(recentFolder.PathOf(name), target);
  }

  ComApartment com;
  TempFolder documentsFolder{L"Docs"};
  TempFolder recentFolder{L"Recent"};
  RecordingDeviceManager manager;
  DataProvider provider{&manager};
  DocumentTypeInfoCollection documents;
};

} // namespace

TEST_F(Documents, ExtensionRulesOfTheWalk) {
  for (const wchar_t* file : {L"a.txt", L"b.TXT", L"sub\\c.txt", L"archive.tar.gz", L"report.final.pdf",
                              L".profile", L"README", L"name.", L"My.Files\\readme", L"My.Files\\notes.txt",
                              L"deep\\er\\est\\x.Doc", L"\u00e9t\u00e9\\r\u00e9sum\u00e9.\u00e9t\u00e9"})
    documentsFolder.AddFile(file);
  documentsFolder.AddFolder(L"empty\\tree\\of\\folders");
  documentsFolder.AddFolder(L"folder.with.dots");

  provider.CollectUserDocumentsInfo(documents);
  EXPECT_EQ(CountsOf(documents), (Counts{{L".txt", 3},
                                         {L".TXT", 1},
                                         {L".gz", 1},
                                         {L".pdf", 1},
                                         {L".", 1},
                                         {L".Doc", 1},
                                         {L".\u00e9t\u00e9", 1}}));
}

TEST_F(Documents, UserDocumentsReplaceWhatTheCollectionHeld) {
  documentsFolder.AddFile(L"one.odt");
  CollectionBase<DocumentTypeInfo>& held = documents;
  held.Add(new DocumentTypeInfo(L".old"));
  provider.CollectUserDocumentsInfo(documents);
  provider.CollectUserDocumentsInfo(documents);
  EXPECT_EQ(CountsOf(documents), (Counts{{L".odt", 1}}));
}

TEST_F(Documents, MissingFoldersCountNothing) {
  QevConfiguration::SetMyDocumentsPath(documentsFolder.PathOf(L"missing").c_str());
  QevConfiguration::SetMyRecentDocumentsPath(recentFolder.PathOf(L"missing").c_str());
  CollectionBase<DocumentTypeInfo>& held = documents;
  held.Add(new DocumentTypeInfo(L".old"));
  provider.CollectRecentDocumentsInfo(documents);
  EXPECT_EQ(CountsOf(documents), (Counts{{L".old", 0}}));
  provider.CollectUserDocumentsInfo(documents);
  EXPECT_TRUE(CountsOf(documents).empty());
}

TEST_F(Documents, CancelledWalkClosesEverySearchAndKeepsCounts) {
  documentsFolder.AddFile(L"a\\b\\c\\deep.txt");
  documentsFolder.AddFile(L"a\\b\\c\\more.txt");
  documentsFolder.AddFile(L"z.txt");
  provider.SetCancelCallback(CancelAtPoll);

  cancelAt = 1; // the first poll: nothing counted
  EXPECT_THROW(provider.CollectUserDocumentsInfo(documents), OperationCanceledException);
  EXPECT_TRUE(CountsOf(documents).empty());

  // Levels: root (., .., a, z.txt), a (., .., b), b (., .., c), c (., .., deep.txt, more.txt).
  // Poll 13 comes before more.txt, four levels deep, with deep.txt counted.
  polls = 0;
  cancelAt = 13;
  try {
    provider.CollectUserDocumentsInfo(documents);
    FAIL() << "not cancelled";
  } catch (OperationCanceledException& e) {
    EXPECT_EQ(e.message, L"walk cancelled");
  }
  EXPECT_EQ(polls, 13);
  EXPECT_EQ(CountsOf(documents), (Counts{{L".txt", 1}}));
  // Every level's search was closed: the whole tree can be removed now.
  EXPECT_TRUE(documentsFolder.Remove());
}

TEST_F(Documents, LinkBackIntoTheTreeIsWalkedOnce) {
  documentsFolder.AddFile(L"top.txt");
  documentsFolder.AddFile(L"inner\\low.txt");
  ScopedUnixSymlink link(documentsFolder.Path(), documentsFolder.PathOf(L"inner"), L"back");
  ASSERT_NE(GetFileAttributesW(documentsFolder.PathOf(L"inner\\back\\top.txt").c_str()),
            INVALID_FILE_ATTRIBUTES);

  provider.CollectUserDocumentsInfo(documents);
  EXPECT_EQ(CountsOf(documents), (Counts{{L".txt", 2}}));
}

// Trees deeper than the platform's path length, walked with the current directory inside them:
// only the folders a path can hold (a drive of 2 characters and a directory of at most 255, so
// that the search pattern, the folder and "*", fits in 259) are searched, nothing outside the
// documents folder is counted, and the walk ends.
TEST_F(Documents, DeepTreesStopAtThePathLengthAndStayInside) {
  struct Case {
    const char* what;
    std::wstring name; // of the folder at every level
    int levels;
  };
  const Case cases[] = {{"220 nested folders", L"d", 220},
                        {"4 levels of 100 characters", std::wstring(100, L'n'), 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder tree(L"Deep");
    QevConfiguration::SetMyDocumentsPath(tree.Path().c_str());
    std::wstring relative, deepestReachable;
    int searchable = 0;
    for (int level = 0; level <= c.levels; ++level) {
      const std::wstring folder = tree.Path() + L"\\" + relative; // ends in a backslash
      tree.AddFile(relative + L"f.lvl");
      if (folder.size() <= 2 + 255) {
        ++searchable;
        deepestReachable = folder;
      }
      relative += c.name + L"\\";
    }
    ASSERT_GT(searchable, 1);
    ASSERT_LT(searchable, c.levels + 1);
    // Files the walk must never see: beside the current directory's parent, and in it.
    tree.AddFile(relative + L"outside.not");
    CurrentDirectory current(deepestReachable);
    ASSERT_TRUE(current.changed);
    provider.CollectUserDocumentsInfo(documents);
    EXPECT_EQ(CountsOf(documents), (Counts{{L".lvl", searchable}}));
  }
}

// A documents folder whose own path is too long to search counts nothing, also when the current
// directory holds documents.
TEST_F(Documents, RootBeyondThePathLengthCountsNothing) {
  const std::wstring name(120, L'r');
  const std::wstring root = documentsFolder.AddFolder(name + L"\\" + name + L"\\" + name);
  documentsFolder.AddFile(name + L"\\" + name + L"\\" + name + L"\\in.deep");
  documentsFolder.AddFile(L"here.cwd");
  CurrentDirectory current(documentsFolder.Path());
  ASSERT_TRUE(current.changed);
  QevConfiguration::SetMyDocumentsPath(root.c_str());
  provider.CollectUserDocumentsInfo(documents);
  EXPECT_TRUE(CountsOf(documents).empty());
}

// Crafted shortcuts whose targets are longer than the classic path buffer: read whole, counted
// under their own extension, and a target name beyond 260 characters overruns nothing.
TEST_F(Documents, RecentShortcutsWithLongTargets) {
  WriteCraftedShortcut(recentFolder.PathOf(L"long name.lnk"), "C:\\a\\" + std::string(300, 'n') + ".docx");
  // 262 characters whose 259th is a dot: cut to the buffer, the text would end in that dot.
  const std::string cutAtDot = "C:\\b\\" + std::string(253, 'x') + ".abc";
  ASSERT_EQ(cutAtDot.size(), 262u);
  ASSERT_EQ(cutAtDot[258], '.');
  WriteCraftedShortcut(recentFolder.PathOf(L"cut at a dot.lnk"), cutAtDot);
  WriteCraftedShortcut(recentFolder.PathOf(L"x.lnk"), "C:\\a\\x.doc");
  provider.CollectRecentDocumentsInfo(documents);
  EXPECT_EQ(CountsOf(documents), (Counts{{L".docx", 1}, {L".abc", 1}, {L".doc", 1}}));
}

TEST_F(Documents, RecentShortcutsCountTheirTargetsTypes) {
  const std::wstring folderTarget = documentsFolder.AddFolder(L"some folder");
  Shortcut(L"x.lnk", L"C:\\a\\x.doc");
  Shortcut(L"y.lnk", L"C:\\b\\y.doc");
  Shortcut(L"z.lnk", L"C:\\a\\z.DOC");
  Shortcut(L"folder.lnk", folderTarget);
  Shortcut(L"dotted.lnk", L"C:\\my.folder\\readme");
  Shortcut(L"plain.lnk", L"C:\\a\\README");
  Shortcut(L"trailing.lnk", L"C:\\a\\name."); // the shell drops a trailing dot: no extension
  Shortcut(L"\u00e9t\u00e9.lnk", L"C:\\\u00e9t\u00e9\\r\u00e9sum\u00e9.\u00c9T\u00c9");
  recentFolder.AddFile(L"broken.lnk", "not a shortcut");
  recentFolder.AddFile(L"notes.txt", "not a link"); // only *.lnk files are read

  provider.CollectRecentDocumentsInfo(documents);
  EXPECT_EQ(CountsOf(documents), (Counts{{L".doc", 2}, {L".DOC", 1}, {L".\u00c9T\u00c9", 1}}));
  provider.CollectRecentDocumentsInfo(documents); // counts add up
  EXPECT_EQ(CountsOf(documents), (Counts{{L".doc", 4}, {L".DOC", 2}, {L".\u00c9T\u00c9", 2}}));
}

TEST_F(Documents, RecentCancelledAtTheFirstShortcutLeavesTheCollection) {
  Shortcut(L"x.lnk", L"C:\\a\\x.doc");
  provider.SetCancelCallback(CancelAtPoll);
  cancelAt = 1;
  EXPECT_THROW(provider.CollectRecentDocumentsInfo(documents), OperationCanceledException);
  EXPECT_TRUE(CountsOf(documents).empty());
  EXPECT_TRUE(recentFolder.Remove()); // the search was closed
}

TEST_F(Documents, ShortcutsOnAThreadWithoutComCountNothing) {
  Shortcut(L"x.lnk", L"C:\\a\\x.doc");
  bool threw = false;
  std::thread([&] {
    try {
      provider.CollectRecentDocumentsInfo(documents); // the shell link object needs COM
    } catch (...) {
      threw = true;
    }
  }).join();
  EXPECT_FALSE(threw);
  EXPECT_TRUE(CountsOf(documents).empty());
  provider.CollectRecentDocumentsInfo(documents); // this thread has COM
  EXPECT_EQ(CountsOf(documents), (Counts{{L".doc", 1}}));
}
