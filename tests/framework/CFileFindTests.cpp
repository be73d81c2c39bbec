/*
 * Tests the finder against a scratch folder made fresh for each test. FindFile opens a search for
 * a pattern, and each FindNextFile moves to the next entry and returns false once that entry is
 * the last, so every loop here reads the entry after the call, including the one that returned
 * false. The fixture makes two files and a subfolder under the temp path and removes them
 * afterwards. The last test makes FindFirstFileExW fail through an import spy and checks that the
 * finder falls back and keeps the fallback.
 */
#include "framework/CFileFind.h"
#include "tests/registry/ImportSpy.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// A scratch folder with two files and a subfolder, removed afterwards.
class FileFindTest : public ::testing::Test {
protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // The process id in the name keeps two test processes from sharing a folder, and the trailing
    // backslash lets each path be the folder plus a name.
    folder = std::wstring(temp) + L"cfilefind_" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((folder + L"sub").c_str(), nullptr));
    for (const wchar_t* name : {L"a.txt", L"b.doc"}) {
      HANDLE file = CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
      CloseHandle(file);
    }
  }
  void TearDown() override {
    // The files and the subfolder go first, as RemoveDirectoryW removes only an empty folder.
    DeleteFileW((folder + L"a.txt").c_str());
    DeleteFileW((folder + L"b.doc").c_str());
    RemoveDirectoryW((folder + L"sub").c_str());
    RemoveDirectoryW(folder.c_str());
  }
  std::wstring folder;
};

} // namespace

TEST_F(FileFindTest, VisitsEveryEntryIncludingTheLast) {
  CFileFind finder;
  bool working = finder.FindFile((folder + L"*").c_str());
  ASSERT_TRUE(working);
  std::set<std::wstring> paths, directories;
  int dots = 0;
  while (working) {
    // The call moves on first and the entry is read after it, so the last entry, for which it
    // returns false, is still visited.
    working = finder.FindNextFile();
    if (finder.IsDots()) {
      ++dots;
      continue;
    }
    paths.insert(finder.GetFilePath().GetString());
    if (finder.IsDirectory())
      directories.insert(finder.GetFileName().GetString());
  }
  // A folder's listing holds "." and ".." besides its own entries.
  EXPECT_EQ(dots, 2);
  EXPECT_EQ(paths, (std::set<std::wstring>{folder + L"a.txt", folder + L"b.doc", folder + L"sub"}));
  EXPECT_EQ(directories, std::set<std::wstring>{L"sub"});
  EXPECT_FALSE(finder.FindNextFile()); // past the end
}

TEST_F(FileFindTest, PatternSelectsAndRootPrefixes) {
  CFileFind finder;
  ASSERT_TRUE(finder.FindFile((folder + L"*.doc").c_str()));
  // GetRoot is the pattern's folder part, trailing backslash kept.
  EXPECT_EQ(finder.GetRoot(), folder.c_str());
  EXPECT_FALSE(finder.FindNextFile()); // the only match
  EXPECT_EQ(finder.GetFileName(), L"b.doc");
  EXPECT_FALSE(finder.IsDirectory());
  EXPECT_FALSE(finder.IsDots());
  finder.Close();
  EXPECT_TRUE(finder.GetFilePath().IsEmpty());
}

TEST_F(FileFindTest, NothingFound) {
  CFileFind finder;
  EXPECT_FALSE(finder.FindFile((folder + L"*.none").c_str()));
  EXPECT_FALSE(finder.FindNextFile());
  // A folder that does not exist also gives false, not an error.
  EXPECT_FALSE(finder.FindFile((folder + L"missing\\*").c_str()));
}

namespace {
// A system older than Windows 7 refuses the basic listing with large fetches: FindFirstFileExW
// answers ERROR_INVALID_PARAMETER.
struct RefusingBasicListing : RegistryTests::ImportSpy {
  // For the spy's lifetime, kernel32's FindFirstFileExW import goes to Call; current hands the
  // static Call the object whose count it raises.
  RefusingBasicListing() : ImportSpy(L"kernel32.dll", "FindFirstFileExW", reinterpret_cast<void*>(&Call)) {
    current = this;
  }
  ~RefusingBasicListing() { current = nullptr; }
  static HANDLE WINAPI Call(const wchar_t*, FINDEX_INFO_LEVELS, void*, FINDEX_SEARCH_OPS, void*, DWORD) {
    current->Enter();
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  static RefusingBasicListing* current;
};
RefusingBasicListing* RefusingBasicListing::current = nullptr;
} // namespace

// The finder then lists with FindFirstFileW, and asks the plain way from then on. That choice
// holds for the rest of the process, so this test comes last.
TEST_F(FileFindTest, OlderSystemsAreListedThePlainWay) {
  RefusingBasicListing refusing;
  for (int search = 0; search < 2; ++search) {
    CFileFind finder;
    bool working = finder.FindFile((folder + L"*").c_str());
    ASSERT_TRUE(working);
    std::set<std::wstring> names;
    while (working) {
      working = finder.FindNextFile();
      if (!finder.IsDots())
        names.insert(finder.GetFileName().GetString());
    }
    EXPECT_EQ(names, (std::set<std::wstring>{L"a.txt", L"b.doc", L"sub"}));
  }
  // One call over two searches: the first refusal switches the finder to FindFirstFileW, and the
  // second search never tries FindFirstFileExW.
  EXPECT_EQ(refusing.calls, 1);
}
