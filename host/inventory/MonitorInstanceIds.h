#pragma once
// Which monitor device each of the provider's monitors (the desktop's display outputs) shows.

#include "native/facts/DisplayOutputFacts.h"
#include "native/facts/MonitorDeviceFacts.h"

#include <optional>
#include <string>
#include <vector>

class MonitorCollection;

// One entry per monitor of the collection, in its order: the instance id of the monitor device
// the output shows, as the device list spells it. The outputs are those ReadDisplayOutputs gave
// beside the provider's collection, which lists the same outputs in the same order; they pair up
// with the collection only when there are as many and each pair's numbers (position and size,
// where both give them) are equal, so a display that changed between the two readings pairs
// nothing. An output whose monitor has no interface path, or whose path names no listed device,
// has no id (an empty optional).
std::vector<std::optional<std::wstring>>
MonitorInstanceIds(const MonitorCollection& monitors,
                   const std::vector<Tavrin::Native::DisplayOutputFacts>& outputs,
                   const std::vector<Tavrin::Native::MonitorDeviceFacts>& devices);
