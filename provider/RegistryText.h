#pragma once
// A string value of a registry key as the collectors store it: trimmed at both ends, empty when
// it is missing or not of a string type.

#include "framework/CString.h"
#include "native/registry/NRegistryKey.h"

#include <algorithm>
#include <cwctype>
#include <string>

// A blank, as iswspace tells it (CString's Trim uses the same test).
inline bool IsBlank(wchar_t ch) { return std::iswspace(ch) != 0; }

// Removes the blanks at the end of text.
inline void TrimEnd(std::wstring& text) {
  text.erase(std::find_if_not(text.rbegin(), text.rend(), IsBlank).base(), text.end());
}

// Into text, whose room is kept from call to call: a collector that reads the same values of
// many keys allocates for few of them.
inline void ReadTrimmedString(const Tavrin::Native::NRegistryKey& key, const wchar_t* name,
                              std::wstring& text) {
  if (!key.QueryString(name, text))
    text.clear();
  TrimEnd(text);
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), IsBlank));
}

inline CString TrimmedString(const Tavrin::Native::NRegistryKey& key, const wchar_t* name) {
  std::wstring text;
  ReadTrimmedString(key, name, text);
  return CString(text);
}
