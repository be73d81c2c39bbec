#pragma once
// Texts of registry values as the inventories keep them: without the blanks at either end, as
// iswspace tells them (the data model's CString trims with the same test).

#include <string>

namespace Tavrin {
namespace Native {

class NRegistryKey;

// Removes the blanks at the end of text.
void TrimEnd(std::wstring& text);

// A string value (REG_SZ, REG_EXPAND_SZ unexpanded), trimmed at both ends; empty when the value is
// missing, cannot be read or is not of a string type. The text's room is kept from call to call,
// so that a reader of the same values of many keys allocates for few of them.
void ReadTrimmedString(const NRegistryKey& key, const wchar_t* name, std::wstring& text);

} // namespace Native
} // namespace Tavrin
