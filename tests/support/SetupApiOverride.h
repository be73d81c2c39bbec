#pragma once
// Replaces entries of the Setup API table for the length of a test and puts the whole table back
// afterwards. Entries not replaced stay the real calls.

#include "native/setup/SetupApi.h"

namespace TestSupport {

class SetupApiOverride {
public:
  SetupApiOverride() : saved(Tavrin::Native::SetupApi()) {}
  ~SetupApiOverride() { Tavrin::Native::SetupApi() = saved; }
  SetupApiOverride(const SetupApiOverride&) = delete;
  SetupApiOverride& operator=(const SetupApiOverride&) = delete;

  // The table to replace entries in.
  Tavrin::Native::SetupApiTable& Table() { return Tavrin::Native::SetupApi(); }

private:
  Tavrin::Native::SetupApiTable saved;
};

} // namespace TestSupport
