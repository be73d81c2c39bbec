/*
 * Builds the library's exceptions: each stores a text and an HRESULT, and the Windows forms join a
 * context with the system's text through Compose. Unsigned error numbers are mapped to HRESULTs,
 * while signed codes are stored unchanged and their text is looked up by the low 16 bits.
 */
#include "native/core/Exception.h"

#include "native/core/HResult.h"
#include "native/core/SystemErrorText.h"

#include <windows.h>

namespace Tavrin {
namespace Native {

namespace {

std::wstring TextOrEmpty(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

// "context - system text", or the system text alone when there is no context.
std::wstring Compose(const wchar_t* context, unsigned long id) {
  std::wstring systemText = GetSystemErrorText(id);
  // A null or empty context gives the system text alone, and that text is itself empty when the
  // system has none.
  if (!context || !*context)
    return systemText;
  std::wstring message;
  // The 3 extra characters are the " - " separator.
  message.reserve(wcslen(context) + systemText.size() + 3);
  message.append(context).append(L" - ").append(systemText);
  return message;
}

} // namespace

Exception::Exception(const wchar_t* message) : message(TextOrEmpty(message)) {}

Exception::Exception(long code, const wchar_t* message) : message(TextOrEmpty(message)), code(code) {}

// detail is built from nullptr, so its message is empty and its code is 0.
DesignByContractException::DesignByContractException(const wchar_t* message)
    : Exception(message), detail(nullptr) {}

PreconditionException::PreconditionException(const wchar_t* message) : DesignByContractException(message) {}

SystemException::SystemException(const wchar_t* message) : Exception(message) {}

// The base takes only a C string, so the composed text is moved in afterwards.
SystemException::SystemException(long code, std::wstring message) : Exception(code, nullptr) {
  this->message = std::move(message);
}

// GetLastError() is read in the delegating argument, before any other call could change it.
Win32Exception::Win32Exception() : Win32Exception(static_cast<unsigned long>(GetLastError()), nullptr) {}

Win32Exception::Win32Exception(const wchar_t* context)
    : Win32Exception(static_cast<unsigned long>(GetLastError()), context) {}

// For example, error 5 becomes the code 0x80070005, and its text is looked up by 5.
Win32Exception::Win32Exception(unsigned long error, const wchar_t* context)
    : SystemException(HResultFromWin32(error), Compose(context, error)) {}

Win32Exception::Win32Exception(long code, const wchar_t* context)
    : SystemException(code, Compose(context, static_cast<unsigned long>(code) & 0xFFFFu)) {}

SetupApiException::SetupApiException()
    : SetupApiException(static_cast<unsigned long>(GetLastError()), nullptr) {}

// A Setup API error such as 0xE0000203 becomes 0x800F0203, which then takes the signed form
// unchanged.
SetupApiException::SetupApiException(unsigned long error, const wchar_t* context)
    : Win32Exception(HResultFromSetupApi(error), context) {}

OperationCanceledException::OperationCanceledException(const wchar_t* message)
    : Exception(HResultFromWin32(ERROR_CANCELLED), message) {}

} // namespace Native
} // namespace Tavrin
