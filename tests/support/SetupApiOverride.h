#pragma once
// Replaces entries of the Setup API table for the length of a test (Table() gives the entries to
// replace) and puts the table back afterwards. Entries not replaced stay the real calls.

#include "native/core/CallTable.h"
#include "native/setup/SetupApi.h"

namespace TestSupport {

using SetupApiOverride = Tavrin::Native::ScopedCallOverride<Tavrin::Native::SetupApiTable>;

} // namespace TestSupport
