#pragma once
// Shell shortcuts for the recent-documents tests, written through the shell's own link object.

#include <string>

namespace TestSupport {

// COM initialised on this thread for the object's lifetime.
class ComApartment {
public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

private:
  bool initialised;
};

// Writes a shortcut file pointing at the target (which need not exist). Throws
// std::runtime_error when the shell refuses.
void WriteShortcut(const std::wstring& linkPath, const std::wstring& target);

} // namespace TestSupport
