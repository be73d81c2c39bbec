/*
 * Creates a uniquely named folder under the temporary folder, lets a test place empty files,
 * folders and shell shortcuts in it by relative path, and deletes the whole tree when the object
 * is destroyed. Each Add call first creates missing parent folders. Every failure throws a
 * runtime_error that carries the path's length and the last Windows error, not the path itself.
 */
#include "ScratchFolder.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace HostTests {

namespace {

[[noreturn]] void Fail(const char* what, const std::wstring& path) {
  throw std::runtime_error(std::string("ScratchFolder: ") + what + " failed for a path of " +
                           std::to_string(path.size()) + " characters, error " + std::to_string(GetLastError()));
}

// Creates parents from the outermost inward. A backslash before index 3 stops it, so for
// C:\a\b\f.txt it makes C:\a and then C:\a\b, and never tries C: itself. ERROR_ALREADY_EXISTS is
// accepted.
void MakeParents(const std::wstring& path) {
  const size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos || slash < 3)
    return;
  const std::wstring parent = path.substr(0, slash);
  if (GetFileAttributesW(parent.c_str()) != INVALID_FILE_ATTRIBUTES)
    return;
  MakeParents(parent);
  if (!CreateDirectoryW(parent.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    Fail("CreateDirectoryW", parent);
}

// Lets unique_ptr release COM interfaces on every exit, including when Fail throws.
template <class I> struct ComReleaser {
  void operator()(I* object) const { object->Release(); }
};

} // namespace

ScratchFolder::ScratchFolder(const std::wstring& tag) {
  // The counter tells apart folders made in one process and the process id tells apart processes,
  // giving names such as host_tag_4321_0 and then host_tag_4321_1.
  static std::atomic<unsigned> serial{0};
  wchar_t temp[MAX_PATH + 1] = L"";
  const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
  // Zero means failure, and a length above the buffer means a larger buffer is needed; the
  // returned path ends in a backslash, so none is added before host_.
  if (length == 0 || length > MAX_PATH)
    Fail("GetTempPathW", L"");
  path = std::wstring(temp) + L"host_" + tag + L"_" + std::to_wstring(GetCurrentProcessId()) + L"_" +
         std::to_wstring(serial++);
  RemoveTree(path); // left over by a crashed run of the same process id
  if (!CreateDirectoryW(path.c_str(), nullptr))
    Fail("CreateDirectoryW", path);
}

ScratchFolder::~ScratchFolder() { RemoveTree(path); }

void ScratchFolder::AddFolder(const std::wstring& relative) const {
  const std::wstring folder = path + L"\\" + relative;
  MakeParents(folder);
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    Fail("CreateDirectoryW", folder);
}

void ScratchFolder::AddFile(const std::wstring& relative) const {
  const std::wstring file = path + L"\\" + relative;
  MakeParents(file);
  // CREATE_ALWAYS leaves an empty file, truncating any file already there.
  HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE)
    Fail("CreateFileW", file);
  CloseHandle(handle);
}

void ScratchFolder::AddShortcut(const std::wstring& relative, const std::wstring& target) const {
  const std::wstring file = path + L"\\" + relative;
  MakeParents(file);
  IShellLinkW* rawLink = nullptr;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              reinterpret_cast<void**>(&rawLink))))
    Fail("CoCreateInstance(CLSID_ShellLink)", file);
  std::unique_ptr<IShellLinkW, ComReleaser<IShellLinkW>> link(rawLink);
  IPersistFile* rawPersist = nullptr;
  // If SetPath fails, QueryInterface is never called, and the link is still released by its
  // unique_ptr when Fail throws.
  if (FAILED(link->SetPath(target.c_str())) ||
      FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&rawPersist))))
    Fail("IShellLinkW", file);
  std::unique_ptr<IPersistFile, ComReleaser<IPersistFile>> persist(rawPersist);
  if (FAILED(persist->Save(file.c_str(), TRUE)))
    Fail("IPersistFile::Save", file);
}

// Removes children before their folder and clears attributes so read-only files can be deleted.
// The results for children are ignored: only the final RemoveDirectoryW decides the answer, and a
// folder that is already absent counts as gone.
bool RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..")
        continue;
      const std::wstring child = folder + L"\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(child);
      else {
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(child.c_str());
      }
    } while (FindNextFileW(search, &entry));
    FindClose(search);
  }
  return RemoveDirectoryW(folder.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND ||
         GetLastError() == ERROR_PATH_NOT_FOUND;
}

} // namespace HostTests
