#pragma once
// The code of the library exception an operation throws, for tests that check which failure
// surfaced.

#include "native/core/Exception.h"

namespace TestSupport {

// The code of the Tavrin::Native::Exception that operation throws, or 0 when it throws none.
template <class Operation> long ThrownCode(Operation operation) {
  try {
    operation();
  } catch (const Tavrin::Native::Exception& e) {
    return e.code;
  }
  return 0;
}

} // namespace TestSupport
