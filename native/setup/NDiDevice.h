#pragma once
// One device of a Setup API device information set: its SP_DEVINFO_DATA, valid only in the set
// that it holds a counted reference to.

#include "native/setup/NDiDevices.h"

namespace Tavrin {
namespace Native {

class NDiDevice : public NRefCount {
public:
  explicit NDiDevice(NDiDevices* owner);

  NDiDevices* Owner() const { return owner.Get(); }
  SP_DEVINFO_DATA* Data() { return &data; }
  const SP_DEVINFO_DATA* Data() const { return &data; }
  HDEVINFO SetHandle() const { return owner->Handle(); }

private:
  SP_DEVINFO_DATA data;
  NRefPtr<NDiDevices> owner;
};

} // namespace Native
} // namespace Tavrin
