#pragma once
// The code of the library exception an operation throws, for tests that check which failure
// surfaced.

#include "native/core/Exception.h"

namespace TestSupport {

// The code of the Caught exception that operation throws, or 0 when it throws none. Exceptions of
// other kinds pass on to the test.
template <class Caught = Tavrin::Native::Exception, class Operation> long ThrownCode(Operation operation) {
  try {
    operation();
  } catch (const Caught& e) {
    return e.code;
  }
  return 0;
}

} // namespace TestSupport
