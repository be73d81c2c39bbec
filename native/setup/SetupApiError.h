#pragma once
// Throws SetupApiException for an error number, or for the thread's last error. A call that fails without
// setting an error (some platforms' stubs do) is reported as E_FAIL, never as a code of success; callers
// clear the last error before such a call.

namespace Tavrin {
namespace Native {

[[noreturn]] void ThrowSetupApiError(unsigned long error);
[[noreturn]] void ThrowLastSetupApiError();

} // namespace Native
} // namespace Tavrin
