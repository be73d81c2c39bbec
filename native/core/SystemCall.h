#pragma once
// Failed system calls become exceptions that keep the system's code and name the call site, for
// example L"DataProvider::CollectMachineInfo (GlobalMemoryStatusEx() failed)". The exception is a
// Win32Exception whose message is "call site - system text" and whose code is the HRESULT of the
// failure, never 0. Precondition checks (Contract.h) stay for the caller's mistakes.

namespace Tavrin {
namespace Native {

// Throws for the thread's last error, read first. A call that failed without setting one reports
// E_FAIL.
[[noreturn]] void ThrowLastError(const wchar_t* callSite);

// For calls that report failure by their result (a BOOL, a null pointer or handle): throws for the
// last error when succeeded is false. Pass the test of the result directly, so that nothing runs
// between the call and the reading of its error.
void CheckSystemCall(bool succeeded, const wchar_t* callSite);

// For calls that return their error number (the registry's, for instance): ERROR_SUCCESS passes.
void CheckSystemError(unsigned long error, const wchar_t* callSite);

// For calls that return an HRESULT: success codes pass; a failure is thrown with its code unchanged
// (the message ends in "(code=0x...)" alone when the system has no text for it).
void CheckHResult(long hResult, const wchar_t* callSite);

} // namespace Native
} // namespace Tavrin
