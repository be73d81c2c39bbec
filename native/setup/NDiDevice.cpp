#include "native/setup/NDiDevice.h"

namespace Tavrin {
namespace Native {

NDiDevice::NDiDevice(NDiDevices* owner) : data{}, owner(owner) { data.cbSize = sizeof(data); }

} // namespace Native
} // namespace Tavrin
