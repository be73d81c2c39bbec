#pragma once
// Throws SetupApiException for an error number, or for the thread's last error. A call that fails without
// setting an error (some platforms' stubs do) is reported as E_FAIL, never as a code of success. Every
// call whose failure is thrown, or whose last error is compared, is made with the last error cleared
// (SetLastError(ERROR_SUCCESS)) first, so such a failure never surfaces an older, unrelated error.

namespace Tavrin {
namespace Native {

[[noreturn]] void ThrowSetupApiError(unsigned long error);
[[noreturn]] void ThrowLastSetupApiError();

} // namespace Native
} // namespace Tavrin
