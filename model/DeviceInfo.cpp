/*
 * Defines the device record, and a list whose defaulted destructor frees only the list, never the
 * devices it points to.
 */
#include "model/DeviceInfo.h"

namespace {
LiveCounter counter;
} // namespace

DeviceInfo::DeviceInfo(const wchar_t* instanceId, const wchar_t* className, const wchar_t* description)
    : instanceId(instanceId), className(className), description(description), live(counter) {}

DeviceInfo::~DeviceInfo() = default;

long DeviceInfo::LiveObjects() { return counter.Live(); }

DeviceCollection::DeviceCollection() = default;
DeviceCollection::~DeviceCollection() = default;

// Appends any pointer, including null or one already in the list.
void DeviceCollection::Add(DeviceInfo* device) { Devices.push_back(device); }
