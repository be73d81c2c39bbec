#pragma once
// A Unix symbolic link made inside the prefix's drives (under Wine only): Windows code sees it as
// an ordinary folder, which is how a link back into a walked tree looks there.

#include <string>

namespace TestSupport {

// The Unix path of a Windows path. Throws std::runtime_error when not running under Wine.
std::wstring UnixPathOf(const std::wstring& path);

// Makes linkFolder\linkName point at target (both Windows paths). Throws std::runtime_error
// when not running under Wine or when the link cannot be made.
void MakeUnixSymlink(const std::wstring& target, const std::wstring& linkFolder,
                     const std::wstring& linkName);

// Removes such a link without touching what it points at (Windows code would walk into it).
void RemoveUnixSymlink(const std::wstring& linkFolder, const std::wstring& linkName);

// The link for the length of a scope.
class ScopedUnixSymlink {
public:
  ScopedUnixSymlink(const std::wstring& target, const std::wstring& linkFolder, const std::wstring& linkName)
      : folder(linkFolder), name(linkName) {
    MakeUnixSymlink(target, linkFolder, linkName);
  }
  ~ScopedUnixSymlink() {
    try {
      RemoveUnixSymlink(folder, name);
    } catch (...) {
    }
  }
  ScopedUnixSymlink(const ScopedUnixSymlink&) = delete;
  ScopedUnixSymlink& operator=(const ScopedUnixSymlink&) = delete;

private:
  std::wstring folder, name;
};

} // namespace TestSupport
