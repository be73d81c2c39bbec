#pragma once
// The human-readable name of a Windows version (edition, word size, service pack and build),
// worked out from a version snapshot alone.

#include "native/system/OSVersionSnapshot.h"

#include <cstddef>
#include <string>

namespace Tavrin {
namespace Native {

// The whole display text of the version. Releases from Windows 2000 to Windows Vista and Server
// 2008 are named; any other version is described by its numbers.
std::wstring OSDisplayText(const OSVersionSnapshot& version);

// Appends the display text to the buffer's text, cut at the buffer's end (see AppendBounded).
void AppendOSDisplayText(const OSVersionSnapshot& version, wchar_t* buffer, std::size_t capacity);

} // namespace Native
} // namespace Tavrin
