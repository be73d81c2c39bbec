#include "native/core/SystemErrorText.h"

#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <cstdio>

namespace Tavrin {
namespace Native {

namespace {
// ALLOCATE_BUFFER makes FormatMessage store a LocalAlloc'd pointer through the buffer argument,
// hence the casts; IGNORE_INSERTS leaves insert markers as literal text.
constexpr DWORD SystemTextFlags =
    FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_SYSTEM;
constexpr DWORD NeutralDefaultLanguage = MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT);
} // namespace

std::wstring GetSystemErrorText(unsigned long id) {
  wchar_t* systemText = nullptr;
  FormatMessageW(SystemTextFlags, nullptr, id, NeutralDefaultLanguage,
                 reinterpret_cast<wchar_t*>(&systemText), 0, nullptr);
  // The owner frees the buffer on every return, even if building the string throws; when the
  // buffer is null, it frees nothing.
  const NLocalMemory owner(systemText);
  if (!systemText)
    return std::wstring();
  std::wstring text(systemText);
  wchar_t codePart[32];
  // For example, id 5 gives "(code=0x00000005)".
  swprintf(codePart, 32, L"(code=0x%08lX)", id);
  return text.append(codePart);
}

SystemErrorBuffer::SystemErrorBuffer(unsigned long id) {
  FormatMessageA(SystemTextFlags, nullptr, id, NeutralDefaultLanguage, reinterpret_cast<char*>(buffer.Put()),
                 0, nullptr);
  if (buffer)
    return;
  constexpr size_t size = 64;
  // If this allocation also fails, buffer stays null and Text() returns null.
  buffer.Reset(LocalAlloc(LMEM_FIXED, size));
  if (buffer)
    snprintf(static_cast<char*>(buffer.Get()), size, "Undefined system error (0x%08lX)\n", id);
}

} // namespace Native
} // namespace Tavrin
