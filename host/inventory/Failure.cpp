#include "host/inventory/Failure.h"

#include "native/core/Exception.h"
#include "native/text/Utf8.h"

#include <cstdio>
#include <exception>

std::string Failure::CodeText() const {
  if (!hasCode)
    return std::string();
  char text[16];
  snprintf(text, sizeof(text), "0x%08lX", static_cast<unsigned long>(code));
  return text;
}

// The system's texts end their sentences with line breaks: one line, with a blank for each run.
std::string Failure::Text() const {
  std::string text;
  for (size_t at = 0; at < message.size(); ++at) {
    const bool lineBreak = message[at] == '\r' || message[at] == '\n';
    if (!lineBreak)
      text += message[at];
    else if (text.empty() || text.back() != ' ')
      text += ' ';
  }
  return hasCode ? text + " (HRESULT " + CodeText() + ")" : text;
}

Failure CurrentFailure() {
  try {
    throw;
  } catch (const Tavrin::Native::Exception& error) {
    return {error.message.empty() ? "(no message)" : ToUtf8(error.message), true, error.code};
  } catch (const std::exception& error) {
    return {error.what(), false, 0};
  } catch (...) {
    return {"unknown failure", false, 0};
  }
}
