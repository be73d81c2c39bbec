#pragma once
// Version records of a chosen platform family, for code that branches on IsWin9x / IsWinNT.

#include "native/system/OSVersionRecord.h"

namespace TestSupport {

// A record of platform id 1 (Windows 95/98/Me, version 4.10), 2 (NT, version 5.1) or any other id
// (version 5.1, neither family).
Tavrin::Native::OSVersionRecord RecordOfPlatform(unsigned long platformId);

} // namespace TestSupport
