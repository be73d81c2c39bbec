/*
 * Turns the exception being handled into a Failure and formats failures as a single line.
 */
#include "host/inventory/Failure.h"

#include "native/core/Exception.h"
#include "native/text/Utf8.h"

#include <cstdio>
#include <exception>

std::string Failure::CodeText() const {
  if (!hasCode)
    return std::string();
  char text[16];
  // The cast shows a negative HRESULT as its bit pattern, eight hex digits after "0x", which fits
  // the buffer.
  snprintf(text, sizeof(text), "0x%08lX", static_cast<unsigned long>(code));
  return text;
}

std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) {
    const bool lineBreak = c == '\r' || c == '\n';
    if (!lineBreak)
      line += c;
    else if (line.empty() || line.back() != ' ')
      line += ' ';
  }
  return line;
}

std::string Failure::Text() const {
  const std::string text = OneLine(message);
  return hasCode ? text + " (HRESULT " + CodeText() + ")" : text;
}

Failure CurrentFailure() {
  try {
    // Rethrowing lets the catch clauses sort the exception by type; outside a catch block, throw;
    // calls std::terminate.
    throw;
  } catch (const Tavrin::Native::Exception& error) {
    return {error.message.empty() ? "(no message)" : ToUtf8(error.message), true, error.code};
  } catch (const std::exception& error) {
    return {error.what(), false, 0};
  } catch (...) {
    return {"unknown failure", false, 0};
  }
}
