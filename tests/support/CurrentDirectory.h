#pragma once
// Makes a folder the process's current directory for the length of a test.

#include <windows.h>

#include <string>

namespace TestSupport {

class CurrentDirectory {
public:
  explicit CurrentDirectory(const std::wstring& folder) {
    wchar_t buffer[MAX_PATH + 1] = L"";
    GetCurrentDirectoryW(MAX_PATH + 1, buffer);
    saved = buffer;
    changed = SetCurrentDirectoryW(folder.c_str()) != FALSE;
  }
  ~CurrentDirectory() { SetCurrentDirectoryW(saved.c_str()); }
  CurrentDirectory(const CurrentDirectory&) = delete;
  CurrentDirectory& operator=(const CurrentDirectory&) = delete;

  bool changed = false;

private:
  std::wstring saved;
};

} // namespace TestSupport
