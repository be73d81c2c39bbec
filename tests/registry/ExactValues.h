#pragma once
// Values whose bytes every write and copy must keep exactly: each type with data that end without
// a terminator, in half a character, or not at all. The system counts a terminator that a
// string's writer left out whenever the character after the data is 0, so these show a writer
// that lets it see past the data.

#include <windows.h>

#include <string>
#include <vector>

namespace RegistryTests {

struct ExactValue {
  std::wstring name; // type and data, for the trace
  DWORD type;
  std::vector<BYTE> bytes;
};

inline std::vector<ExactValue> ExactValues() {
  const auto text = [](const wchar_t* chars, std::size_t bytes) {
    const auto* first = reinterpret_cast<const BYTE*>(chars);
    return std::vector<BYTE>(first, first + bytes);
  };
  std::vector<BYTE> odd = text(L"abc", 6);
  odd.push_back('x');
  const struct {
    const wchar_t* what;
    std::vector<BYTE> bytes;
  } data[] = {
      {L"unterminated", text(L"abc", 6)},
      {L"odd", odd},
      {L"one byte", {'x'}},
      {L"empty", {}},
      {L"terminated", text(L"abc", 8)},
      {L"multi, last unterminated", text(L"a\0bc\0de", 14)},
  };
  const DWORD types[] = {REG_SZ,     REG_EXPAND_SZ, REG_MULTI_SZ, REG_LINK,
                         REG_BINARY, REG_DWORD,     REG_NONE,     0x12345};
  std::vector<ExactValue> values;
  for (const DWORD type : types) {
    for (const auto& d : data)
      values.push_back({std::to_wstring(type) + L" " + d.what, type, d.bytes});
  }
  return values;
}

} // namespace RegistryTests
