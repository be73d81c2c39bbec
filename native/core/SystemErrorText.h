#pragma once
// The system's message texts for error numbers.

#include "native/core/NUniqueHandle.h"

#include <string>

namespace Tavrin {
namespace Native {

// The system's text for an error number followed by "(code=0x%08X)", or empty text when the
// system has none.
std::wstring GetSystemErrorText(unsigned long id);

// The 8-bit system text for an error number, in a buffer the system allocated; a text of its own
// when the system has none. Frees the buffer when destroyed.
class SystemErrorBuffer {
public:
  explicit SystemErrorBuffer(unsigned long id);

  const char* Text() const { return static_cast<const char*>(buffer.Get()); }

private:
  NLocalMemory buffer;
};

} // namespace Native
} // namespace Tavrin
