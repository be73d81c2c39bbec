#pragma once
// Reads the export and import tables of a PE file from disk, to check what a module really
// exports and imports (Wine loads a module with a missing import and fails only at the call).

#include <string>
#include <vector>

namespace TestSupport {

struct PeImport {
  std::string module;
  std::string name; // empty for an import by ordinal
  unsigned ordinal = 0;
};

class PeImage {
public:
  // Throws std::runtime_error when the file cannot be read or is not a 32-bit PE image.
  explicit PeImage(const std::wstring& path);

  std::vector<std::string> ExportNames() const;
  std::vector<PeImport> Imports() const;

private:
  const void* At(unsigned rva) const; // null when the address lies outside every section
  std::vector<char> bytes;
};

// The C++ name, or the name itself when it is not a mangled one.
std::string Demangle(const std::string& name);

// The folder of the running test program, with a trailing backslash.
std::wstring ProgramFolder();

} // namespace TestSupport
