/*
 * Trims registry texts by iswspace's test. TrimEnd cuts the trailing blanks, and ReadTrimmedString
 * reads a value, clears it when the read fails, then trims both ends.
 */
#include "native/facts/TrimmedText.h"

#include "native/registry/NRegistryKey.h"

#include <algorithm>
#include <cwctype>

namespace Tavrin {
namespace Native {

namespace {
bool IsBlank(wchar_t ch) { return std::iswspace(ch) != 0; }
} // namespace

void TrimEnd(std::wstring& text) {
  // base() of the reverse iterator lies just past the last non-blank, so an all-blank text is
  // erased whole.
  text.erase(std::find_if_not(text.rbegin(), text.rend(), IsBlank).base(), text.end());
}

void ReadTrimmedString(const NRegistryKey& key, const wchar_t* name, std::wstring& text) {
  if (!key.QueryString(name, text))
    text.clear();
  TrimEnd(text);
  text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), IsBlank));
}

} // namespace Native
} // namespace Tavrin
