#pragma once
// For the object's life, a registry key's access list is the one given in the security descriptor
// language (for example L"D:P(A;;KR;;;WD)": everyone may read, nothing more, nothing inherited).
// Wine 8 ignores the security attributes of RegCreateKeyExW but enforces a list set afterwards
// with RegSetKeySecurity: a key whose list grants only KEY_READ then opens for reading and fails to
// open with full access (error 5). The owner may still change the list, which is how the previous
// one is put back at the end, so that the key can be removed.

#include <windows.h>

#include <string>
#include <vector>

namespace TestSupport {

class KeyAccessList {
public:
  // Sets the list on an existing key; throws std::runtime_error when that fails.
  KeyAccessList(HKEY root, const std::wstring& path, const wchar_t* accessList);
  // Puts the previous list back; never throws.
  ~KeyAccessList();
  KeyAccessList(const KeyAccessList&) = delete;
  KeyAccessList& operator=(const KeyAccessList&) = delete;

private:
  HKEY root;
  std::wstring path;
  std::vector<BYTE> previous; // a self-relative security descriptor
};

} // namespace TestSupport
