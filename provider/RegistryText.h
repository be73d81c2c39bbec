#pragma once
// A string value of a registry key as the collectors store it: trimmed at both ends, empty when
// it is missing or not of a string type.

#include "framework/CString.h"
#include "native/facts/TrimmedText.h"
#include "native/registry/NRegistryKey.h"

#include <string>

inline CString TrimmedString(const Tavrin::Native::NRegistryKey& key, const wchar_t* name) {
  std::wstring text;
  Tavrin::Native::ReadTrimmedString(key, name, text);
  return CString(text);
}
