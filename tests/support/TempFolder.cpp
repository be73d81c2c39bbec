#include "TempFolder.h"

#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <stdexcept>

using Tavrin::Native::NFileHandle;
using Tavrin::Native::NFindHandle;

namespace TestSupport {

namespace {

[[noreturn]] void Fail(const char* what) {
  throw std::runtime_error(std::string("TempFolder: ") + what + " failed, error " +
                           std::to_string(GetLastError()));
}

// The \\?\ form of a full path, which the file functions accept beyond MAX_PATH.
std::wstring Extended(const std::wstring& path) {
  if (path.size() >= 2 && path[1] == L':')
    return L"\\\\?\\" + path;
  if (path.compare(0, 2, L"\\\\") == 0 && path.compare(0, 4, L"\\\\?\\") != 0)
    return L"\\\\?\\UNC\\" + path.substr(2);
  return path;
}

bool MakeFolder(const std::wstring& path) {
  // An existing folder counts as success, so creating the same subfolder twice does not fail.
  return CreateDirectoryW(Extended(path).c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// Removes a folder and everything in it; the path is in \\?\ form.
bool RemoveTree(const std::wstring& folder) {
  // After a failure the walk goes on and removes what it can. Writing the call before &&
  // removedAll keeps later removals from being skipped.
  bool removedAll = true;
  WIN32_FIND_DATAW data;
  NFindHandle find(FindFirstFileW((folder + L"\\*").c_str(), &data));
  for (bool more = find.IsValid(); more; more = FindNextFileW(find.Get(), &data)) {
    const std::wstring name = data.cFileName;
    if (name == L"." || name == L"..")
      continue;
    const std::wstring child = folder + L"\\" + name;
    const DWORD attributes = data.dwFileAttributes;
    // A read-only file or folder would refuse deletion, so the flag is cleared first.
    if (attributes & FILE_ATTRIBUTE_READONLY)
      SetFileAttributesW(child.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) && !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
      removedAll = RemoveTree(child) && removedAll;
    else if (attributes & FILE_ATTRIBUTE_DIRECTORY)
      removedAll = RemoveDirectoryW(child.c_str()) && removedAll; // the link, not its target
    else
      removedAll = DeleteFileW(child.c_str()) && removedAll;
  }
  // The search handle is still open on the folder, so it is closed before the folder itself is
  // removed.
  find.Reset();
  return RemoveDirectoryW(folder.c_str()) && removedAll;
}

// The long-name form of the temporary folder, without a trailing separator.
std::wstring TempRoot() {
  wchar_t buffer[MAX_PATH + 1];
  DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  // GetTempPathW returns the needed size when the buffer is too small, so a length above MAX_PATH
  // is a failure too.
  if (length == 0 || length > MAX_PATH)
    Fail("GetTempPathW");
  wchar_t longName[MAX_PATH + 1];
  // The long-name form makes Path() match paths that other calls report, rather than an 8.3 short
  // name. The short form is kept when the conversion fails.
  DWORD longLength = GetLongPathNameW(buffer, longName, MAX_PATH + 1);
  std::wstring root = longLength != 0 && longLength <= MAX_PATH ? longName : buffer;
  while (!root.empty() && (root.back() == L'\\' || root.back() == L'/'))
    root.pop_back();
  return root;
}

} // namespace

TempFolder::TempFolder(const wchar_t* prefix) {
  static std::atomic<unsigned> counter{0};
  const std::wstring root = TempRoot();
  // The process id separates programs that run at the same time, and the static counter separates
  // folders within one process. A name left over from an earlier process is skipped; after 1000
  // taken names the constructor gives up.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    std::wstring candidate = root + L"\\" + prefix + L"-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                             std::to_wstring(counter++);
    if (CreateDirectoryW(Extended(candidate).c_str(), nullptr)) {
      path = candidate;
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS)
      Fail("CreateDirectoryW");
  }
  Fail("finding a free folder name");
}

TempFolder::~TempFolder() { Remove(); }

std::wstring TempFolder::PathOf(const std::wstring& relative) const {
  std::wstring full = path + L"\\" + relative;
  for (wchar_t& c : full)
    if (c == L'/')
      c = L'\\';
  return full;
}

std::wstring TempFolder::AddFolder(const std::wstring& relative) const {
  const std::wstring full = PathOf(relative);
  // Each folder below this one, from the top down.
  for (std::size_t end = path.size() + 1; end != std::wstring::npos;) {
    end = full.find(L'\\', end + 1);
    if (!MakeFolder(full.substr(0, end)))
      Fail("CreateDirectoryW");
  }
  return full;
}

void TempFolder::AddParentFolders(const std::wstring& full) const {
  const std::size_t lastSeparator = full.rfind(L'\\');
  // A last separator only at path.size() means the file sits directly in the folder, so nothing is
  // made. C:\T\a\f.txt passes a to AddFolder.
  if (lastSeparator > path.size())
    AddFolder(full.substr(path.size() + 1, lastSeparator - path.size() - 1));
}

std::wstring TempFolder::AddCopy(const std::wstring& relative, const std::wstring& source) const {
  const std::wstring full = PathOf(relative);
  AddParentFolders(full);
  // FALSE lets the copy overwrite an existing file.
  if (!CopyFileW(source.c_str(), Extended(full).c_str(), FALSE))
    Fail("CopyFileW");
  return full;
}

std::wstring TempFolder::AddFile(const std::wstring& relative, const std::string& content) const {
  const std::wstring full = PathOf(relative);
  AddParentFolders(full);
  HANDLE created = CreateFileW(Extended(full).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (created == INVALID_HANDLE_VALUE)
    Fail("CreateFileW");
  NFileHandle file(created);
  DWORD written = 0;
  // Empty content skips the write, leaving an empty file because CREATE_ALWAYS truncates.
  if (!content.empty() &&
      (!WriteFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr) ||
       written != content.size()))
    Fail("WriteFile");
  return full;
}

bool TempFolder::Remove() {
  if (removed || path.empty())
    return true;
  // removed stays false after a partial failure, so the destructor tries again.
  removed = RemoveTree(Extended(path));
  return removed;
}

} // namespace TestSupport
