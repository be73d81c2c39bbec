/*
 * Replaces a registry key's access list with one written in descriptor language, keeping the old
 * list to put back on destruction. Both steps open the key with only READ_CONTROL and WRITE_DAC.
 */
#include "KeyAccessList.h"

#include "native/core/NUniqueHandle.h"

#include <sddl.h>

#include <stdexcept>
#include <string>

namespace TestSupport {

namespace {

using Tavrin::Native::NLocalMemory;
using Tavrin::Native::NRegistryKeyHandle;

[[noreturn]] void Fail(const char* what, LONG error) {
  throw std::runtime_error(std::string("KeyAccessList: ") + what + " failed, error " + std::to_string(error));
}

// The key opened to read and change its access list, which its owner may always do.
LONG OpenForList(HKEY root, const std::wstring& path, NRegistryKeyHandle& key) {
  return RegOpenKeyExW(root, path.c_str(), 0, READ_CONTROL | WRITE_DAC, key.Put());
}

} // namespace

KeyAccessList::KeyAccessList(HKEY root, const std::wstring& path, const wchar_t* accessList)
    : root(root), path(path) {
  NRegistryKeyHandle key;
  LONG error = OpenForList(root, path, key);
  if (error != ERROR_SUCCESS)
    Fail("opening the key", error);
  DWORD size = 0;
  // With no buffer, this call only reports the size needed; its error is ignored, and the second
  // call's result is checked.
  RegGetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, nullptr, &size);
  previous.resize(size);
  error = RegGetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, previous.data(), &size);
  if (error != ERROR_SUCCESS)
    Fail("RegGetKeySecurity", error);
  NLocalMemory descriptor;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(accessList, SDDL_REVISION_1, descriptor.Put(),
                                                            nullptr))
    Fail("ConvertStringSecurityDescriptorToSecurityDescriptorW", static_cast<LONG>(GetLastError()));
  // Only the DACL is applied, so an owner or group in the descriptor string has no effect.
  error = RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, descriptor.Get());
  if (error != ERROR_SUCCESS)
    Fail("RegSetKeySecurity", error);
}

KeyAccessList::~KeyAccessList() {
  NRegistryKeyHandle key;
  // When the key cannot be reopened, for example because it is gone, the saved list is dropped and
  // nothing is reported.
  if (OpenForList(root, path, key) == ERROR_SUCCESS)
    RegSetKeySecurity(key.Get(), DACL_SECURITY_INFORMATION, previous.data());
}

} // namespace TestSupport
