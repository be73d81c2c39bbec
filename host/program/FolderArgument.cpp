/*
 * Turns a folder argument into the absolute Windows path of an existing folder. A leading slash
 * first tries Wine's mapping of Unix paths. When that mapping is absent or gives nothing, the text
 * is read as UTF-8 and made absolute against the current directory. The result must name a
 * directory, and any failure along the way gives an empty string.
 */
#include "host/program/FolderArgument.h"

#include "native/core/DynamicCall.h"
#include "native/text/Utf8.h"

#include <windows.h>

namespace {

// Wine's own mapping of a Unix path to a Windows one; absent on Windows, where a leading slash
// means the root of the current drive.
std::wstring FromUnixPath(const std::string& path) {
  // The export is looked up at run time, so the same binary also runs on Windows, where the lookup
  // fails and ResolveFolder falls back to FullPath.
  auto toDos = Tavrin::Native::Kernel32Function<wchar_t*(__cdecl*)(const char*)>("wine_get_dos_file_name");
  if (!toDos)
    return std::wstring();
  wchar_t* dos = toDos(path.c_str());
  if (!dos)
    return std::wstring();
  std::wstring result = dos;
  // The text is copied before the buffer goes back to the process heap.
  HeapFree(GetProcessHeap(), 0, dos);
  return result;
}

std::wstring FullPath(const std::wstring& path) {
  const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0)
    return std::wstring();
  // The first call answers the size with its terminator. The second answers the length without it,
  // so a length at or above the buffer size means the path no longer fit and counts as a failure.
  std::wstring full(needed, L'\0');
  const DWORD length = GetFullPathNameW(path.c_str(), needed, &full[0], nullptr);
  if (length == 0 || length >= needed)
    return std::wstring();
  full.resize(length);
  return full;
}

} // namespace

std::wstring ResolveFolder(const std::string& argument) {
  if (argument.empty())
    return std::wstring();
  std::wstring path;
  if (argument[0] == '/')
    path = FromUnixPath(argument);
  if (path.empty())
    path = FullPath(FromUtf8(argument));
  if (path.empty())
    return std::wstring();
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
    return std::wstring();
  return path;
}
