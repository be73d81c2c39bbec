#include "provider/DataProvider.h"

#include "native/core/Exception.h"
#include "native/core/NUniqueHandle.h"
#include "native/core/NUniqueHandleClose.h"
#include "native/hardware/SetupClassGuids.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"
#include "native/setup/NDiInterface.h"
#include "provider/Batteries.h"

#include <winioctl.h>

#include <poclass.h>

using Tavrin::Native::NDiDevices;
using Tavrin::Native::NDiInterface;
using Tavrin::Native::NDiInterfaceDetail;
using Tavrin::Native::NRefPtr;
using Tavrin::Native::SetupApiException;

namespace {

// The device interface class of batteries (GUID_DEVICE_BATTERY) is the GUID of their setup class.
const GUID& BatteryInterfaceClass = Tavrin::Native::SetupClass::Battery;

// CloseHandle through the table, keeping the thread's last error.
void CloseBattery(void* battery) noexcept {
  Tavrin::Native::KeepingLastError([battery] { Batteries().CloseHandle(battery); });
}
using BatteryHandle = Tavrin::Native::NUniqueHandle<
    Tavrin::Native::NHandleTraits<void*, CloseBattery, Tavrin::Native::AllBits>>;

// A battery's device opened for its queries (a null handle opens no battery either).
BatteryHandle OpenBattery(const wchar_t* devicePath) {
  const HANDLE opened =
      Batteries().CreateFileW(devicePath, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  return BatteryHandle(opened ? opened : INVALID_HANDLE_VALUE);
}

// One query that must fill its whole answer.
template <class In, class Out> bool Query(const BatteryHandle& battery, DWORD code, In& input, Out& output) {
  DWORD returned = 0;
  return Batteries().DeviceIoControl(battery.Get(), code, &input, sizeof input, &output, sizeof output,
                                     &returned, nullptr) &&
         returned == sizeof output;
}

// Asks the battery behind a device path for its tag, then for its information. False when it
// cannot be opened, either query fails or answers short, or no battery sits in the slot.
bool AskBattery(const wchar_t* devicePath, BATTERY_INFORMATION& information) {
  const BatteryHandle battery = OpenBattery(devicePath);
  if (!battery)
    return false;
  ULONG wait = 0; // answer at once
  ULONG tag = BATTERY_TAG_INVALID;
  if (!Query(battery, IOCTL_BATTERY_QUERY_TAG, wait, tag) || tag == BATTERY_TAG_INVALID)
    return false;
  BATTERY_QUERY_INFORMATION query{};
  query.BatteryTag = tag;
  query.InformationLevel = BatteryInformation;
  information = BATTERY_INFORMATION{};
  return Query(battery, IOCTL_BATTERY_QUERY_INFORMATION, query, information);
}

// What the batteries that could be asked said.
struct BatteryAnswers {
  bool anyAnswered = false;
  // A battery that powers the machine; a UPS says it is short-term.
  bool systemBattery = false;
};

// Asks every present battery interface. Throws SetupApiException when the interfaces cannot be
// listed or a path cannot be read.
BatteryAnswers AskEveryBattery() {
  BatteryAnswers answers;
  NRefPtr<NDiDevices> interfaces(
      new NDiDevices(&BatteryInterfaceClass, DIGCF_PRESENT | DIGCF_DEVICEINTERFACE, nullptr, nullptr));
  for (const NRefPtr<NDiInterface>& battery : interfaces->Interfaces(nullptr, nullptr)) {
    NRefPtr<NDiInterfaceDetail> detail = battery->Detail();
    BATTERY_INFORMATION information{};
    if (detail.IsNull() || !detail->IsValid() || !AskBattery(detail->DevicePath(), information))
      continue;
    answers.anyAnswered = true;
    if ((information.Capabilities & BATTERY_SYSTEM_BATTERY) &&
        !(information.Capabilities & BATTERY_IS_SHORT_TERM))
      answers.systemBattery = true;
  }
  return answers;
}

// The rule for a machine whose batteries cannot be asked: any device of the Battery setup class
// present makes a laptop. Every one is visited.
bool AnyBatteryDevice() {
  NRefPtr<NDiDevices> batteries(
      new NDiDevices(&Tavrin::Native::SetupClass::Battery, DIGCF_PRESENT, nullptr, nullptr));
  return batteries->Count() != 0;
}

} // namespace

// A machine powered by a battery is a laptop. The Battery setup class also holds UPS units and AC
// adapters, so the batteries are asked first, through their device interfaces: only a system
// battery that is not short-term (a UPS is) counts. When no battery can be asked (no interface,
// or every query fails, as without a battery driver), any present device of the class makes a
// laptop.
PCTypeInfo* DataProvider::GetPCType() {
  BatteryAnswers answers;
  try {
    answers = AskEveryBattery();
  } catch (const SetupApiException&) {
    answers = BatteryAnswers(); // the answers of an incomplete list do not decide
  }
  const bool laptop = answers.anyAnswered ? answers.systemBattery : AnyBatteryDevice();
  return new PCTypeInfo(laptop ? L"Laptop" : L"Desktop");
}
