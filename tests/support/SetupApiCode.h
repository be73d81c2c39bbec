#pragma once
// The HRESULT of the SetupApiException an operation throws, or 0 when it throws none.

#include "native/core/Exception.h"

namespace TestSupport {

template <class Operation> long SetupApiCode(Operation operation) {
  try {
    operation();
  } catch (Tavrin::Native::SetupApiException& e) {
    return e.code;
  }
  return 0;
}

} // namespace TestSupport
