#pragma once
// The multi-string form of a list of texts, shared by the conversions that write it.

#include <string>
#include <vector>

namespace Tavrin {
namespace Native {

// Bytes the form needs: each string with its terminator, then one more zero character.
unsigned long MultiStringSize(const std::vector<std::wstring>& list);
// Writes the form into a buffer of at least MultiStringSize(list) bytes.
void WriteMultiString(const std::vector<std::wstring>& list, unsigned char* buffer);

} // namespace Native
} // namespace Tavrin
