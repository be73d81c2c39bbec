#include "native/hardware/NDeviceClassList.h"

#include "native/hardware/NGuid.h"
#include "native/hardware/SetupClassGuids.h"
#include "native/registry/NRegistryKey.h"

#include <windows.h>

#include <setupapi.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

namespace Tavrin {
namespace Native {

namespace {
// One of the two platform lists: all setup classes, or the classes of one name.
BOOL ListClasses(const wchar_t* className, GUID* guids, DWORD room, DWORD* required) {
  if (!className)
    return SetupDiBuildClassInfoList(0, guids, room, required);
  return SetupDiClassGuidsFromNameW(className, guids, room, required);
}
} // namespace

bool NDeviceClassList::Fill(const wchar_t* className, bool withoutWellKnown) {
  const bool all = !className || !className[0];
  if (all)
    className = nullptr;
  DWORD required = 0;
  SetLastError(ERROR_SUCCESS);
  if (!ListClasses(className, nullptr, 0, &required) && GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return false;
  if (required == 0)
    return true;
  // Read into a list of our own: this one changes only when the read succeeds.
  std::vector<GUID> read(required, GUID{});
  DWORD written = 0;
  if (!ListClasses(className, read.data(), required, &written))
    return false;
  // The machine may have lost a class between the two calls: keep only what was written.
  if (written < read.size())
    read.resize(written);
  guids = std::move(read);
  if (all && !withoutWellKnown) {
    for (const GUID* known : SetupClass::WellKnown) {
      if (IndexOf(*known) == -1)
        Add(*known);
    }
  }
  return true;
}

NDeviceClassList& NDeviceClassList::AddInterfaceClasses() {
  NRegistryKey branch(SetupDiOpenClassRegKeyExW(nullptr, KEY_READ, DIOCR_INTERFACE, nullptr, nullptr));
  std::wstring name;
  // A subkey whose name cannot be read (the branch changed meanwhile) is passed over.
  for (DWORD index = 0; branch.NextSubKey(index, name); ++index) {
    // Each subkey is named by a braced interface class GUID; a key of any other name is no class.
    if (name.empty() || name[0] != L'{')
      continue;
    const NGuid guid(name.c_str());
    if (!guid.IsNull())
      Add(guid);
  }
  return *this;
}

int NDeviceClassList::IndexOf(const GUID& guid) const {
  const auto found = std::find(guids.begin(), guids.end(), guid);
  return found == guids.end() ? -1 : static_cast<int>(found - guids.begin());
}

GUID& NDeviceClassList::At(std::size_t index) {
  if (index >= guids.size())
    throw std::out_of_range("invalid vector<T> subscript");
  return guids[index];
}

const GUID& NDeviceClassList::At(std::size_t index) const {
  if (index >= guids.size())
    throw std::out_of_range("invalid vector<T> subscript");
  return guids[index];
}

} // namespace Native
} // namespace Tavrin
