/*
 * Builds a Failure from the exception being handled, keeping the native exception's HRESULT, which
 * Text appends in eight hex digits.
 */
#include "host/Failure.h"

#include "host/Utf8.h"
#include "native/core/Exception.h"

#include <cstdio>
#include <exception>

std::string Failure::CodeText() const {
  if (!hasCode)
    return std::string();
  char text[16];
  snprintf(text, sizeof(text), "0x%08lX", static_cast<unsigned long>(code));
  return text;
}

std::string Failure::Text() const { return hasCode ? message + " (HRESULT " + CodeText() + ")" : message; }

Failure CurrentFailure() {
  try {
    // Rethrows the exception in flight, so CurrentFailure must be called inside a catch block;
    // with none active, throw; calls std::terminate.
    throw;
  } catch (const Tavrin::Native::Exception& error) {
    return {error.message.empty() ? "(no message)" : ToUtf8(error.message), true, error.code};
  } catch (const std::exception& error) {
    return {error.what(), false, 0};
  } catch (...) {
    return {"unknown failure", false, 0};
  }
}
