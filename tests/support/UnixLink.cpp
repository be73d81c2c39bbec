#include "UnixLink.h"

#include "native/core/DynamicCall.h"
#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <stdexcept>

using Tavrin::Native::NKernelHandle;

namespace TestSupport {

namespace {

std::wstring Quoted(const std::wstring& text) { return L"\"" + text + L"\""; }

// Whether a path exists, after waiting up to five seconds for it to come into being or to go:
// the handle of a Unix program that Wine started may be signalled before the program is done.
bool SettlesTo(const std::wstring& path, bool exists) {
  for (int attempt = 0; attempt < 500; ++attempt) {
    if ((GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) == exists)
      return true;
    Sleep(10);
  }
  return false;
}

// Runs a Unix program (Wine starts those given by their path on the Z: drive).
void RunUnix(const wchar_t* program, std::wstring commandLine) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    throw std::runtime_error("cannot start a Unix program");
  const NKernelHandle thread(process.hThread);
  const NKernelHandle running(process.hProcess);
  WaitForSingleObject(running.Get(), 10000);
}

} // namespace

std::wstring UnixPathOf(const std::wstring& path) {
  auto toUnix = Tavrin::Native::Kernel32Function<char*(CDECL*)(const wchar_t*)>("wine_get_unix_file_name");
  if (!toUnix)
    throw std::runtime_error("not running under Wine");
  char* unix = toUnix(path.c_str());
  if (!unix)
    throw std::runtime_error("no Unix path");
  std::wstring wide(strlen(unix) + 1, L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, unix, -1, &wide[0], static_cast<int>(wide.size()));
  HeapFree(GetProcessHeap(), 0, unix);
  wide.resize(length > 0 ? static_cast<size_t>(length - 1) : 0);
  return wide;
}

void MakeUnixSymlink(const std::wstring& target, const std::wstring& linkFolder,
                     const std::wstring& linkName) {
  const std::wstring link = UnixPathOf(linkFolder) + L"/" + linkName;
  RunUnix(L"Z:\\bin\\ln", L"/bin/ln -s " + Quoted(UnixPathOf(target)) + L" " + Quoted(link));
  if (!SettlesTo(linkFolder + L"\\" + linkName, true))
    throw std::runtime_error("the link was not made");
}

void RemoveUnixSymlink(const std::wstring& linkFolder, const std::wstring& linkName) {
  RunUnix(L"Z:\\bin\\rm", L"/bin/rm -f " + Quoted(UnixPathOf(linkFolder) + L"/" + linkName));
  if (!SettlesTo(linkFolder + L"\\" + linkName, false))
    throw std::runtime_error("the link was not removed");
}

} // namespace TestSupport
