/*
 * Tests for building device information sets by class, presence and enumerator, and for how those
 * sets behave. A default set has no handle, and its enumeration throws. A class set lists the
 * batteries that TestBattery registers for as long as each one lives, and Remove takes them out of
 * later sets. Only sets made with DIGCF_DEVICEINTERFACE keep an interface class, and each device
 * keeps a reference on the set that owns it.
 */
#include "native/core/Exception.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"

#include "tests/support/TestDevice.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Tavrin::Native;
using TestSupport::BatteryClass;
using TestSupport::TestBattery;

namespace {

// A null or empty enumerator leaves the set unrestricted, while "ROOT" keeps only devices of that
// enumerator.
NRefPtr<NDiDevices> Batteries(const wchar_t* enumerator = nullptr) {
  return NRefPtr<NDiDevices>(new NDiDevices(&BatteryClass, DIGCF_PRESENT, enumerator, nullptr));
}

// A set made without DIGCF_DEVICEINTERFACE keeps no interface class.
void ExpectNoInterfaceClass(NDiDevices& set) {
  // InterfaceClass must throw SetupApiException with the expected code and leave
  // ERROR_NO_ASSOCIATED_CLASS as the last error.
  try {
    set.InterfaceClass();
    ADD_FAILURE() << "no exception";
  } catch (SetupApiException& e) {
    EXPECT_EQ(e.code, static_cast<long>(0x800F0200));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_ASSOCIATED_CLASS));
  }
}

} // namespace

TEST(NDiDevices, DefaultHoldsNoSet) {
  NRefPtr<NDiDevices> none(new NDiDevices());
  EXPECT_FALSE(none->IsValid());
  // A default set holds INVALID_HANDLE_VALUE as its handle.
  EXPECT_EQ(none->Handle(), INVALID_HANDLE_VALUE);
  ExpectNoInterfaceClass(*none);
}

TEST(NDiDevices, ClassWithoutDevicesIsEmpty) {
  NRefPtr<NDiDevices> set = Batteries();
  ASSERT_TRUE(set->IsValid());
  EXPECT_EQ(set->Count(), 0u);
  // Device with an index past the end gives null rather than throwing.
  EXPECT_TRUE(set->Device(0).IsNull());
  ExpectNoInterfaceClass(*set); // only interface sets keep their class
}

TEST(NDiDevices, RegisteredDevicesAppearInAFreshSet) {
  TestBattery first;
  TestBattery second;
  ASSERT_FALSE(first.InstanceId().empty());

  // A null enumerator and an empty one list the same two batteries.
  for (const wchar_t* enumerator : {static_cast<const wchar_t*>(nullptr), L""}) {
    NRefPtr<NDiDevices> set = Batteries(enumerator);
    ASSERT_EQ(set->Count(), 2u);
    NRefPtr<NDiDevice> device0 = set->Device(0);
    NRefPtr<NDiDevice> device1 = set->Device(1);
    ASSERT_FALSE(device0.IsNull());
    ASSERT_FALSE(device1.IsNull());
    EXPECT_EQ(device0->Owner(), set.Get());
    EXPECT_EQ(device0->SetHandle(), set->Handle());
    EXPECT_EQ(device0->Data()->cbSize, 28u);
    EXPECT_EQ(device0->Data()->ClassGuid, BatteryClass);
    EXPECT_NE(device0->InstanceId(), device1->InstanceId());
    // An index equal to Count is past the end and gives null.
    EXPECT_TRUE(set->Device(set->Count()).IsNull());
  }

  // Each Remove makes a fresh set count one device fewer.
  first.Remove();
  EXPECT_EQ(Batteries()->Count(), 1u);
  second.Remove();
  EXPECT_EQ(Batteries()->Count(), 0u);
}

TEST(NDiDevices, EnumeratorRestrictsTheSet) {
  TestBattery battery;
  EXPECT_EQ(Batteries(L"ROOT")->Count(), 1u);
  NRefPtr<NDiDevices> pci(new NDiDevices(&BatteryClass, DIGCF_PRESENT, L"PCI", nullptr));
  EXPECT_EQ(pci->Count(), 0u);
}

TEST(NDiDevices, InterfaceSetKeepsItsClass) {
  NRefPtr<NDiDevices> withClass(
      new NDiDevices(&BatteryClass, DIGCF_DEVICEINTERFACE | DIGCF_PRESENT, nullptr, nullptr));
  EXPECT_EQ(withClass->InterfaceClass(), BatteryClass);
  NRefPtr<NDiDevices> withoutClass(
      new NDiDevices(nullptr, DIGCF_DEVICEINTERFACE | DIGCF_ALLCLASSES, nullptr, nullptr));
  // A set over all classes made without a class GUID reports the zero GUID.
  EXPECT_EQ(withoutClass->InterfaceClass(), GUID{});
}

TEST(NDiDevices, BadArgumentsThrowSetupApiException) {
  // Neither a class nor DIGCF_ALLCLASSES.
  try {
    NDiDevices bad(nullptr, DIGCF_PRESENT, nullptr, nullptr);
    FAIL() << "no exception";
  } catch (SetupApiException& e) {
    EXPECT_NE(e.code, 0);
  }
}

TEST(NDiDevices, DeviceKeepsItsSetAlive) {
  TestBattery battery;
  NRefPtr<NDiDevices> set = Batteries();
  NDiDevices* raw = set.Get();
  NRefPtr<NDiDevice> device = set->Device(0);
  ASSERT_FALSE(device.IsNull());
  // The device holds a reference on its set, so the count is 2: the local pointer and the device.
  EXPECT_EQ(raw->RefCount(), 2u);
  set = nullptr;
  EXPECT_EQ(raw->RefCount(), 1u); // still alive through the device
  EXPECT_TRUE(raw->IsValid());
  EXPECT_EQ(device->InstanceId(), battery.InstanceId());
}

TEST(NDiDevices, EnumerationFailureThrows) {
  // A set whose handle is not a device information set: enumeration fails with an error other
  // than the end of the list.
  NRefPtr<NDiDevices> none(new NDiDevices());
  // Count and Device both enumerate, so both throw on a set without a handle.
  EXPECT_THROW(none->Count(), SetupApiException);
  EXPECT_THROW(none->Device(0), SetupApiException);
}
