/*
 * Pairs each monitor of the provider's collection with the device instance id that its display
 * output shows. MonitorInstanceIds first checks that the outputs line up with the collection one
 * for one: the counts must match and each pair must pass SameOutput's size and position test. At
 * the first mismatch it gives up on every pairing. Only after that does ListedId turn each
 * output's monitor interface path into an instance id and look that id up in the device list.
 */
#include "host/inventory/MonitorInstanceIds.h"

#include "model/Monitor.h"

#include <windows.h>

using Tavrin::Native::DisplayOutputFacts;
using Tavrin::Native::InstanceIdOfInterfacePath;
using Tavrin::Native::MonitorDeviceFacts;

namespace {

// A number both sides may lack: it disagrees only when both give it and it differs.
template <class Number>
bool Agrees(const Monitor& monitor, Monitor::Reading reading, Number value,
            const std::optional<Number>& read) {
  // A monitor without the reading, or an output without the number, counts as agreeing; e.g. a
  // width of 1920 agrees with a read 1920 but not with 1280.
  return !monitor.Has(reading) || !read || *read == value;
}

// One reading, PositionRead, covers both Left and Top, so a monitor without it skips both
// comparisons.
bool SameOutput(const Monitor& monitor, const DisplayOutputFacts& output) {
  return Agrees<unsigned long>(monitor, Monitor::WidthRead, monitor.Width(), output.width) &&
         Agrees<unsigned long>(monitor, Monitor::HeightRead, monitor.Height(), output.height) &&
         Agrees<long>(monitor, Monitor::PositionRead, monitor.Left(), output.left) &&
         Agrees<long>(monitor, Monitor::PositionRead, monitor.Top(), output.top);
}

std::optional<std::wstring> ListedId(const DisplayOutputFacts& output,
                                     const std::vector<MonitorDeviceFacts>& devices) {
  if (!output.monitorInterface)
    return std::nullopt;
  const std::optional<std::wstring> id = InstanceIdOfInterfacePath(*output.monitorInterface);
  if (!id)
    return std::nullopt;
  for (const MonitorDeviceFacts& device : devices)
    if (_wcsicmp(device.instanceId.c_str(), id->c_str()) == 0)
      return device.instanceId;
  return std::nullopt;
}

} // namespace

std::vector<std::optional<std::wstring>> MonitorInstanceIds(const MonitorCollection& monitors,
                                                            const std::vector<DisplayOutputFacts>& outputs,
                                                            const std::vector<MonitorDeviceFacts>& devices) {
  const std::size_t count = static_cast<std::size_t>(monitors.GetCount());
  std::vector<std::optional<std::wstring>> ids(count);
  // On a count mismatch every entry stays an empty optional, because ids was sized with count
  // empty entries.
  if (outputs.size() != count)
    return ids;
  for (std::size_t i = 0; i < count; ++i)
    if (!SameOutput(*monitors.GetAt(static_cast<int>(i)), outputs[i]))
      return ids;
  // This loop runs only after every pair has agreed, so no id is ever taken from an output that
  // lines up with the wrong monitor.
  for (std::size_t i = 0; i < count; ++i)
    ids[i] = ListedId(outputs[i], devices);
  return ids;
}
