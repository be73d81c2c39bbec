/*
 * Turns a Setup API failure into a thrown SetupApiException, giving E_FAIL in place of
 * ERROR_SUCCESS.
 */
#include "native/setup/SetupApiError.h"

#include "native/core/Exception.h"

#include <windows.h>

namespace Tavrin {
namespace Native {

void ThrowSetupApiError(unsigned long error) {
  throw SetupApiException(error != ERROR_SUCCESS ? error : static_cast<unsigned long>(E_FAIL), nullptr);
}

// GetLastError is read first, before any other call can change it.
void ThrowLastSetupApiError() { ThrowSetupApiError(GetLastError()); }

} // namespace Native
} // namespace Tavrin
