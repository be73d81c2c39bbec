#pragma once
// A folder of its own under %TEMP% for the length of a test, removed with everything in it when
// the object goes. Helpers create subfolders and files inside it. Paths longer than MAX_PATH are
// handled, so a test can build deep trees.

#include <string>

namespace TestSupport {

class TempFolder {
public:
  // Creates %TEMP%\<prefix>-<process id>-<number>, a name no other folder has. Throws
  // std::runtime_error when the folder cannot be made.
  explicit TempFolder(const wchar_t* prefix = L"Tavrin");
  // Removes the folder and its content; never throws.
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's full, long-name path, without a trailing separator.
  const std::wstring& Path() const { return path; }
  // The full path of a name relative to the folder, such as L"sub\\file.txt".
  std::wstring PathOf(const std::wstring& relative) const;

  // Creates a subfolder and the folders above it; returns its full path. Throws
  // std::runtime_error on failure.
  std::wstring AddFolder(const std::wstring& relative) const;
  // Creates or overwrites a file holding the bytes, and the folders above it; returns its full
  // path. Throws std::runtime_error on failure.
  std::wstring AddFile(const std::wstring& relative, const std::string& content = std::string()) const;
  // Copies an existing file to a name in the folder, creating the folders above it; returns its
  // full path. Throws std::runtime_error on failure.
  std::wstring AddCopy(const std::wstring& relative, const std::wstring& source) const;

  // Removes the folder and its content now; the destructor then does nothing. Links (reparse
  // points) are removed without entering them, so nothing outside the folder is touched. Returns
  // false when something could not be removed.
  bool Remove();

private:
  // Creates the folders between this folder and a full path inside it.
  void AddParentFolders(const std::wstring& full) const;

  std::wstring path;
  bool removed = false;
};

} // namespace TestSupport
