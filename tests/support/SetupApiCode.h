#pragma once
// The HRESULT of the SetupApiException an operation throws, or 0 when it throws none.

#include "tests/support/ThrownCode.h"

namespace TestSupport {

template <class Operation> long SetupApiCode(Operation operation) {
  return ThrownCode<Tavrin::Native::SetupApiException>(operation);
}

} // namespace TestSupport
