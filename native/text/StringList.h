#pragma once
// Registry string values and lists of texts. A multi-string (REG_MULTI_SZ) is a run of
// terminated strings followed by one more zero character; an empty string cannot stand inside
// it. Malformed data is read only within the value's size: a last string without its terminator
// ends at the data's end, and an odd trailing byte is ignored.

#include <cstddef>
#include <string>
#include <vector>

namespace Tavrin {
namespace Native {

class NRegistryValue;

// REG_SZ, REG_EXPAND_SZ or REG_LINK.
bool IsStringType(const NRegistryValue& value);
// REG_MULTI_SZ.
bool IsMultiString(const NRegistryValue& value);

// The next string of the value's data, or null at the end (an empty string or the data's end). A
// null cursor starts at the beginning; the cursor is moved past the string's terminator. The
// string may lack its terminator when it is the last of malformed data: its length, which never
// reaches past the data, is stored through length when that is not null.
const wchar_t* NextString(const NRegistryValue& value, const wchar_t*& cursor, std::size_t* length = nullptr);

// Appends the value's strings to the list (a string-typed value gives exactly its one string) and
// returns the list's size; 0, with the list unchanged, for a value of any other type.
int ToStringList(const NRegistryValue& value, std::vector<std::wstring>& list);

// The value becomes REG_SZ holding the only string of the list (unless forceMulti), otherwise
// REG_MULTI_SZ holding all of them. False, with the value unchanged, for an empty list and for a
// list that would read back as another: a string with a zero inside, or an empty string in the
// multi-string form ({a, "", b} would read as {a}, {""} forced to a multi-string as {}). One empty
// string alone is an empty REG_SZ.
bool FromStringList(const std::vector<std::wstring>& list, NRegistryValue& value, bool forceMulti);

} // namespace Native
} // namespace Tavrin
