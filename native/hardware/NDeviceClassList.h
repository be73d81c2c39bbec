#pragma once
// An ordered list of setup-class or interface-class GUIDs, filled from the machine. A GUID may
// occur more than once unless an operation says otherwise.

#include <guiddef.h>

#include <cstddef>
#include <vector>

namespace Tavrin {
namespace Native {

class NDeviceClassList {
public:
  // With a null or empty class name: the setup classes of the machine (including those marked
  // NoInstallClass or NoDisplayClass) in the platform's order, then, unless withoutWellKnown, each
  // well-known class still missing, in table order. With a class name: the classes registered
  // under that name, never completed. The list's old contents are replaced when the machine
  // reports any class, and left as they were when it reports none. False, with the list left as
  // it was, when the platform cannot give its list (for one, when the classes change between the
  // count and the read).
  bool Fill(const wchar_t* className, bool withoutWellKnown);
  // Appends every device interface class registered on the machine (no duplicate test); a class
  // key whose name cannot be read is passed over.
  NDeviceClassList& AddInterfaceClasses();

  // The position of the first equal GUID, or -1.
  int IndexOf(const GUID& guid) const;
  // New elements are GUID_NULL.
  void Resize(std::size_t count) { guids.resize(count, GUID{}); }
  std::size_t Count() const { return guids.size(); }
  // Throws std::out_of_range ("invalid vector<T> subscript") at or past Count().
  GUID& At(std::size_t index);
  const GUID& At(std::size_t index) const;
  void Add(const GUID& guid) { guids.push_back(guid); }

  GUID* Data() { return guids.data(); }
  const GUID* Data() const { return guids.data(); }
  std::vector<GUID>::const_iterator begin() const { return guids.begin(); }
  std::vector<GUID>::const_iterator end() const { return guids.end(); }

private:
  std::vector<GUID> guids;
};

} // namespace Native
} // namespace Tavrin
