// Prints what this library makes of the running Windows version, one "name=value" line each, in
// UTF-8 on standard output: the display text (or the failure's text), the product name, the three
// version tests, and the module's version record. The test programs run it under Wine's per-program versions.

#include "native/core/Exception.h"
#include "native/facts/OSProductFacts.h"
#include "native/system/OSServices.h"
#include "native/system/OSVersionRecord.h"
#include "tests/system/OSRecordText.h"

#include <windows.h>

#include <string>

using namespace Tavrin::Native;

namespace {

void WriteLine(const wchar_t* name, const std::wstring& value) {
  const std::wstring line = std::wstring(name) + L'=' + value + L'\n';
  const int size = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string bytes(size, '\0');
  WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), &bytes[0], size, nullptr,
                      nullptr);
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
            nullptr);
}

} // namespace

int main() {
  int exitCode = 0;
  try {
    wchar_t text[256] = L"";
    OSServices::GetOSDisplayString(text, 256);
    WriteLine(L"text", text);
  } catch (Exception& e) {
    WriteLine(L"error", e.message);
    exitCode = 1;
  }
  WriteLine(L"name", ReadOSProductName());
  WriteLine(L"IsWindowsXP", std::to_wstring(OSServices::IsWindowsXP()));
  WriteLine(L"IsWindowsVista", std::to_wstring(OSServices::IsWindowsVista()));
  WriteLine(L"IsWindowsVista32Bit", std::to_wstring(OSServices::IsWindowsVista32Bit()));
  WriteLine(L"flags", TestSupport::RecordFlags(OSVersion()));
  WriteLine(L"numbers", TestSupport::RecordNumbers(OSVersion()));
  return exitCode;
}
