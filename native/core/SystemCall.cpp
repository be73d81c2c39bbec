#include "native/core/SystemCall.h"

#include "native/core/Exception.h"
#include "native/core/SystemErrorText.h"
#include "native/core/Trace.h"

#include <windows.h>

#include <cwchar>

namespace Tavrin {
namespace Native {

namespace {

[[noreturn]] void Throw(Win32Exception&& failure, const wchar_t* callSite) {
  Trace(L"System call failed : 0x%08lX : %s\n", static_cast<unsigned long>(failure.code),
        callSite ? callSite : L"");
  throw std::move(failure);
}

} // namespace

void ThrowLastError(const wchar_t* callSite) {
  const DWORD error = GetLastError();
  if (error != ERROR_SUCCESS)
    Throw(Win32Exception(static_cast<unsigned long>(error), callSite), callSite);
  Win32Exception failure(static_cast<long>(E_FAIL), nullptr);
  failure.message = std::wstring(callSite ? callSite : L"") + L" - the call failed without an error code";
  Throw(std::move(failure), callSite);
}

void CheckSystemCall(bool succeeded, const wchar_t* callSite) {
  if (!succeeded)
    ThrowLastError(callSite);
}

void CheckSystemError(unsigned long error, const wchar_t* callSite) {
  if (error != ERROR_SUCCESS)
    Throw(Win32Exception(error, callSite), callSite);
}

void CheckHResult(long hResult, const wchar_t* callSite) {
  if (SUCCEEDED(hResult))
    return;
  // The system's text of a Win32 error wrapped in an HRESULT is found by its number; other
  // HRESULTs by the whole code.
  const unsigned long id = HRESULT_FACILITY(hResult) == FACILITY_WIN32 ? HRESULT_CODE(hResult)
                                                                       : static_cast<unsigned long>(hResult);
  Win32Exception failure(hResult, nullptr);
  failure.message = callSite ? callSite : L"";
  std::wstring systemText = GetSystemErrorText(id);
  if (systemText.empty()) {
    // The system has no text for it: the code alone, in the form the texts end with.
    wchar_t codeOnly[32];
    swprintf(codeOnly, 32, L"(code=0x%08lX)", static_cast<unsigned long>(hResult));
    systemText = codeOnly;
  }
  failure.message.append(L" - ").append(systemText);
  Throw(std::move(failure), callSite);
}

} // namespace Native
} // namespace Tavrin
