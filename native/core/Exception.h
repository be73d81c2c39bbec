#pragma once
// The library's exception classes. Every failure is reported by throwing one of them by value.
// They carry a text and an HRESULT, have no virtual functions and do not derive from
// std::exception: a handler for Exception& catches all of them.

#include <string>

namespace Tavrin {
namespace Native {

class Exception {
public:
  explicit Exception(const wchar_t* message = nullptr);
  Exception(long code, const wchar_t* message);

  std::wstring message; // the failure text; empty when none was given
  long code = 0;        // an HRESULT describing the failure, or 0
};

class DesignByContractException : public Exception {
public:
  explicit DesignByContractException(const wchar_t* message);

  Exception detail; // a second record; always empty here
};

class PreconditionException : public DesignByContractException {
public:
  explicit PreconditionException(const wchar_t* message);
};

class SystemException : public Exception {
public:
  explicit SystemException(const wchar_t* message = nullptr);

protected:
  SystemException(long code, std::wstring message);
};

// A failed Windows call. The error number is turned into an HRESULT and the system's text for it.
// The two-argument forms differ by the type of their number: an unsigned Windows error number
// (DWORD) is mapped, a signed HRESULT is stored unchanged. Pass error numbers as DWORD: the
// ERROR_ constants of the Windows headers are long and would select the HRESULT form.
class Win32Exception : public SystemException {
public:
  // All three read GetLastError() before anything else can change it.
  Win32Exception();
  explicit Win32Exception(const wchar_t* context);

  Win32Exception(unsigned long error, const wchar_t* context);
  Win32Exception(long code, const wchar_t* context);
};

// A failed Setup API call; Setup API errors (0xE0000000 bits set) map to 0x800F....
class SetupApiException : public Win32Exception {
public:
  SetupApiException(); // reads GetLastError() first
  SetupApiException(unsigned long error, const wchar_t* context);
};

// Thrown by a host's cancel callback to abandon a collection. The library never throws it; it
// catches it only to release what it holds, and rethrows it unchanged.
class OperationCanceledException : public Exception {
public:
  explicit OperationCanceledException(const wchar_t* message = L"The operation was canceled.");
};

} // namespace Native
} // namespace Tavrin
