#include "native/text/StringList.h"

#include "native/registry/NRegistryValue.h"
#include "native/text/MultiString.h"

#include <windows.h>

#include <algorithm>
#include <new>

namespace Tavrin {
namespace Native {

bool IsStringType(const NRegistryValue& value) {
  const DWORD type = value.Type();
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_LINK;
}

bool IsMultiString(const NRegistryValue& value) { return value.Type() == REG_MULTI_SZ; }

const wchar_t* NextString(const NRegistryValue& value, const wchar_t*& cursor, std::size_t* length) {
  const wchar_t* begin = reinterpret_cast<const wchar_t*>(value.Data());
  // Whole characters only: an odd trailing byte belongs to no character.
  const wchar_t* end = begin ? begin + value.Size() / sizeof(wchar_t) : nullptr;
  if (!cursor)
    cursor = begin;
  if (!cursor || cursor < begin || cursor >= end || *cursor == 0)
    return nullptr;
  const wchar_t* start = cursor;
  while (cursor < end && *cursor != 0)
    ++cursor;
  if (length)
    *length = static_cast<std::size_t>(cursor - start);
  if (cursor < end)
    ++cursor; // past the terminator
  return start;
}

int ToStringList(const NRegistryValue& value, std::vector<std::wstring>& list) {
  const bool single = IsStringType(value);
  if (!single && !IsMultiString(value))
    return 0;
  const wchar_t* cursor = nullptr;
  std::size_t length = 0;
  if (single) {
    const wchar_t* text = NextString(value, cursor, &length);
    list.emplace_back(text ? text : L"", text ? length : 0);
  } else {
    while (const wchar_t* text = NextString(value, cursor, &length))
      list.emplace_back(text, length);
  }
  return static_cast<int>(list.size());
}

namespace {
// Whether every string reads back as itself from the form it is written in: none holds a zero,
// which would end it early, and in the multi-string form none is empty, which would end the list.
bool FormHolds(const std::vector<std::wstring>& list, bool multi) {
  return std::none_of(list.begin(), list.end(), [multi](const std::wstring& text) {
    return text.find(L'\0') != std::wstring::npos || (multi && text.empty());
  });
}
} // namespace

bool FromStringList(const std::vector<std::wstring>& list, NRegistryValue& value, bool forceMulti) {
  if (list.empty())
    return false;
  const bool single = list.size() == 1 && !forceMulti;
  if (!FormHolds(list, !single))
    return false;
  if (single) {
    value.SetStringValue(list.front().c_str());
    return true;
  }
  unsigned char* data = value.Allocate(MultiStringSize(list));
  if (!data)
    throw std::bad_alloc();
  WriteMultiString(list, data);
  value.SetType(REG_MULTI_SZ);
  return true;
}

} // namespace Native
} // namespace Tavrin
