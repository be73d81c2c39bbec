#pragma once
// A folder of files made for one test under the temporary folder, removed with everything in it
// when the object goes.

#include <string>

namespace HostTests {

class ScratchFolder {
public:
  explicit ScratchFolder(const std::wstring& tag);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder's absolute path, without a trailing backslash.
  const std::wstring& Path() const { return path; }
  // Paths are relative to the folder; missing parent folders are made.
  void AddFolder(const std::wstring& relative) const;
  void AddFile(const std::wstring& relative) const;
  // A shell shortcut (.lnk) to the target; COM must be initialised on the thread.
  void AddShortcut(const std::wstring& relative, const std::wstring& target) const;

private:
  std::wstring path;
};

// Removes a folder and everything below it; answers whether it is gone.
bool RemoveTree(const std::wstring& folder);

} // namespace HostTests
