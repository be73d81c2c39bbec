#pragma once
// The operating system as its users name it: release, edition, feature update, build and word
// size, such as "Windows 11 Pro 23H2 (build 22631.2861), 64-bit", worked out from the facts alone.

#include "native/facts/OSProductFacts.h"

#include <string>

namespace Tavrin {
namespace Native {

// Names every release from Windows Vista and Server 2008 to Windows 11 and Server 2025, with the
// edition of GetProductInfo's kind. A release or edition not known here is described by its
// numbers ("Windows version 11.0", "edition 0x1B4"), so the text is never empty.
std::wstring OSProductName(const OSProductFacts& facts);

} // namespace Native
} // namespace Tavrin
