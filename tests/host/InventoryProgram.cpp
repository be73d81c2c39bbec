#include "InventoryProgram.h"

#include <windows.h>

#ifndef INVENTORY_EXE
#error INVENTORY_EXE must name the installed inventory.exe
#endif

namespace HostTests {

ProcessResult RunInventoryProgram(const std::vector<std::wstring>& arguments) {
  std::wstring program = INVENTORY_EXE;
  for (wchar_t& ch : program)
    if (ch == L'/')
      ch = L'\\';
  return RunProgram(program, arguments);
}

std::string Utf8(const std::wstring& text) {
  if (text.empty())
    return std::string();
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &result[0], size, nullptr, nullptr);
  return result;
}

} // namespace HostTests
