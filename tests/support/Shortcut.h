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

// Writes the bytes of a shortcut file by hand, as a crafted file would hold them: a header and a
// link-information block whose local path is the target (ANSI text of any length; the shell's
// own writer refuses targets beyond the path length). Throws std::runtime_error when the file
// cannot be written.
void WriteCraftedShortcut(const std::wstring& linkPath, const std::string& target);

} // namespace TestSupport
