// The temporary-folder fixture that the file tests of several programs share.

#include "native/system/NPath.h"

#include "tests/support/TempFolder.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

using Tavrin::Native::NPath;
using TestSupport::TempFolder;

// Checks that two fixtures get distinct folders, that the first exists as a directory directly
// inside the system temporary path, and that a given prefix starts the folder name, followed by a
// hyphen.
TEST(TempFolder, IsUniqueAndUnderTheTemporaryFolder) {
  wchar_t tempPath[MAX_PATH + 1] = L"";
  // GetTempPathW returns zero on failure; the size passed matches the MAX_PATH + 1 characters of
  // the buffer.
  ASSERT_NE(GetTempPathW(MAX_PATH + 1, tempPath), 0u);
  TempFolder first;
  TempFolder second(L"Other");
  EXPECT_NE(first.Path(), second.Path());
  EXPECT_EQ(GetFileAttributesW(first.Path().c_str()) & FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_DIRECTORY);
  // Both sides go through GetFullPath, so the parent folder and the temporary path are compared in
  // the same form.
  EXPECT_EQ(NPath(first.Path()).GetParentFolder().GetFullPath(), NPath(tempPath).GetFullPath());
  // rfind with a start of 0 can only match at position 0, so this checks that the name begins with
  // the prefix.
  EXPECT_EQ(NPath(second.Path()).GetFileName().rfind(L"Other-", 0), 0u);
}

TEST(TempFolder, CreatesFilesAndFolders) {
  TempFolder temp;
  // Both slash kinds are taken as separators, and the returned path uses backslashes only.
  const std::wstring folder = temp.AddFolder(L"a\\b/c");
  EXPECT_EQ(folder, temp.Path() + L"\\a\\b\\c");
  EXPECT_NE(GetFileAttributesW(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(temp.AddFolder(L"a\\b"), temp.PathOf(L"a\\b")); // an existing folder is fine

  // A non-ASCII name checks that wide paths reach the file system unchanged; the seven bytes of
  // content give a size of 7.
  const std::wstring file = temp.AddFile(L"x\\y\\données.txt", "content");
  EXPECT_EQ(file, temp.Path() + L"\\x\\y\\données.txt");
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, 7u);
  temp.AddFile(L"x\\y\\données.txt"); // overwritten, now empty
  ASSERT_TRUE(GetFileAttributesExW(file.c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, 0u);

  // The inner AddFile returns the source path that AddCopy reads; the three bytes of "abc" give
  // the copy a size of 3.
  const std::wstring copy = temp.AddCopy(L"z\\copy.txt", temp.AddFile(L"source.txt", "abc"));
  ASSERT_TRUE(GetFileAttributesExW(copy.c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, 3u);
  EXPECT_THROW(temp.AddCopy(L"never.txt", temp.PathOf(L"missing.txt")), std::runtime_error);
}

TEST(TempFolder, RemovesEverythingInside) {
  std::wstring path;
  std::wstring deepFile;
  {
    TempFolder temp;
    path = temp.Path();
    temp.AddFile(L"a\\b\\c\\d.txt", "x");
    const std::wstring readOnly = temp.AddFile(L"a\\readonly.txt", "x");
    // A read-only file inside checks that the destructor's removal still succeeds on such files.
    ASSERT_TRUE(SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY));
    // A tree deeper than MAX_PATH.
    deepFile = temp.AddFile(std::wstring(200, L'p') + L"\\" + std::wstring(200, L'q') + L"\\f.txt", "x");
    // Two 200-character folder names push the full path past MAX_PATH, so removal must handle long
    // paths.
    ASSERT_GT(deepFile.size(), static_cast<std::size_t>(MAX_PATH));
    temp.AddFolder(L"empty");
  }
  // Leaving the scope ran the destructor, which must have deleted the whole tree.
  EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetFileAttributesW((L"\\\\?\\" + deepFile).c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(TempFolder, RemoveNowThenNothingMore) {
  TempFolder temp;
  temp.AddFile(L"f.txt");
  EXPECT_TRUE(temp.Remove());
  EXPECT_EQ(GetFileAttributesW(temp.Path().c_str()), INVALID_FILE_ATTRIBUTES);
  // A second Remove on an already removed folder still reports success.
  EXPECT_TRUE(temp.Remove());
}
