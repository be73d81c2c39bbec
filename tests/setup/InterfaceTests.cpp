// Device interfaces against the Setup API of the test prefix: interfaces made by the tests on
// devices made by the tests, enumerated, detailed, found again, and followed back to their device
// through the registry.
#include "native/core/Exception.h"
#include "native/hardware/NGuid.h"
#include "native/registry/NRegistryKey.h"
#include "native/setup/NDiDevice.h"
#include "native/setup/NDiDevices.h"
#include "native/setup/NDiInterface.h"

#include "tests/support/SetupApiCode.h"
#include "tests/support/SetupApiOverride.h"
#include "tests/support/TestDevice.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using TestSupport::BatteryClass;
using TestSupport::SetupApiCode;
using TestSupport::SetupApiOverride;
using TestSupport::TestBattery;

namespace {

// Interface classes of these tests alone.
const GUID TestInterface = {0x5C3A1E90, 0x0D7B, 0x4C55, {0x9E, 0x43, 0x7A, 0x1F, 0x2B, 0x3C, 0x4D, 0x5E}};
const GUID UnusedInterface = {0x5C3A1E91, 0x0D7B, 0x4C55, {0x9E, 0x43, 0x7A, 0x1F, 0x2B, 0x3C, 0x4D, 0x5E}};

NRefPtr<NDiDevices> InterfaceSet(const GUID& interfaceClass) {
  return NRefPtr<NDiDevices>(new NDiDevices(&interfaceClass, DIGCF_DEVICEINTERFACE, nullptr, nullptr));
}

std::wstring Upper(std::wstring text) {
  for (wchar_t& c : text)
    c = static_cast<wchar_t>(std::towupper(c));
  return text;
}

bool SameText(const std::wstring& a, const std::wstring& b) { return Upper(a) == Upper(b); }

// The device paths of the set's interfaces of its class, in enumeration order, for one device or
// all of them.
std::vector<std::wstring> Paths(NDiDevices& set, NDiDevice* device = nullptr) {
  std::vector<std::wstring> paths;
  for (DWORD index = 0;; ++index) {
    NRefPtr<NDiInterface> found = set.Interface(index, device, nullptr);
    if (found.IsNull())
      return paths;
    EXPECT_EQ(found->Owner(), &set);
    EXPECT_EQ(found->Data()->cbSize, 28u);
    EXPECT_EQ(found->Data()->InterfaceClassGuid, TestInterface);
    paths.push_back(found->Detail()->DevicePath());
  }
}

// The path a device's interface has: the instance id with "#" for each backslash, behind "\\?\"
// and before the class, and the reference string after a last backslash.
std::wstring ExpectedPath(const std::wstring& instanceId, const wchar_t* referenceString) {
  std::wstring path = L"\\\\?\\" + instanceId + L"#" + GuidText(TestInterface);
  for (std::size_t i = 4; i < path.size(); ++i) {
    if (path[i] == L'\\')
      path[i] = L'#';
  }
  if (referenceString)
    path += std::wstring(L"\\") + referenceString;
  return path;
}

// Two batteries with three interfaces of the test class, the first one's second interface with a
// reference string.
class Interfaces : public ::testing::Test {
protected:
  Interfaces() {
    first.AddInterface(TestInterface, nullptr);
    first.AddInterface(TestInterface, L"Second");
    second.AddInterface(TestInterface, nullptr);
  }

  // The path in the set's own spelling that matches the expected one, or empty text.
  static std::wstring Find(const std::vector<std::wstring>& paths, const std::wstring& expected) {
    for (const std::wstring& path : paths) {
      if (SameText(path, expected))
        return path;
    }
    return std::wstring();
  }

  TestBattery first;
  TestBattery second;
};

} // namespace

TEST_F(Interfaces, EnumeratedForTheSetAndForEachDevice) {
  NRefPtr<NDiDevices> set = InterfaceSet(TestInterface);
  const std::vector<std::wstring> all = Paths(*set);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_NE(Find(all, ExpectedPath(first.InstanceId(), nullptr)), L"");
  EXPECT_NE(Find(all, ExpectedPath(first.InstanceId(), L"Second")), L"");
  EXPECT_NE(Find(all, ExpectedPath(second.InstanceId(), nullptr)), L"");

  NRefPtr<NDiDevice> firstDevice = set->Device(set->IndexOf(first.InstanceId().c_str()));
  NRefPtr<NDiDevice> secondDevice = set->Device(set->IndexOf(second.InstanceId().c_str()));
  ASSERT_FALSE(firstDevice.IsNull());
  ASSERT_FALSE(secondDevice.IsNull());
  EXPECT_EQ(Paths(*set, firstDevice.Get()).size(), 2u);
  const std::vector<std::wstring> ofSecond = Paths(*set, secondDevice.Get());
  ASSERT_EQ(ofSecond.size(), 1u);
  EXPECT_TRUE(SameText(ofSecond[0], ExpectedPath(second.InstanceId(), nullptr))) << ofSecond[0];

  // The class given explicitly; past the last one.
  EXPECT_FALSE(set->Interface(2, nullptr, &TestInterface).IsNull());
  EXPECT_TRUE(set->Interface(3, nullptr, &TestInterface).IsNull());
}

TEST_F(Interfaces, IndexOfInterfaceFindsAPathInAnyCase) {
  NRefPtr<NDiDevices> set = InterfaceSet(TestInterface);
  const std::vector<std::wstring> all = Paths(*set);
  ASSERT_EQ(all.size(), 3u);
  for (DWORD index = 0; index < all.size(); ++index) {
    EXPECT_EQ(set->IndexOfInterface(Upper(all[index]).c_str()), index) << all[index];
    EXPECT_EQ(set->IndexOfInterface(*set->Interface(index, nullptr, nullptr)->Detail()), index);
  }
  EXPECT_EQ(set->IndexOfInterface(L"\\\\?\\root#battery#9999#nothing"), NDiDevices::NotFound);
  EXPECT_EQ(set->IndexOfInterface(static_cast<const wchar_t*>(nullptr)), NDiDevices::NotFound);
}

TEST_F(Interfaces, KeyAndDeviceThroughTheRegistry) {
  NRefPtr<NDiDevices> set = InterfaceSet(TestInterface);
  DWORD index = 0;
  for (;; ++index) {
    NRefPtr<NDiInterface> found = set->Interface(index, nullptr, nullptr);
    if (found.IsNull())
      break;
    const std::wstring path = found->Detail()->DevicePath();
    NRegistryKey key(found->OpenInterfaceKey(KEY_READ));
    ASSERT_TRUE(key.IsOpen()) << path;
    const std::wstring owner = key.GetString(L"DeviceInstance");
    EXPECT_TRUE(SameText(owner, first.InstanceId()) || SameText(owner, second.InstanceId())) << path;

    NRefPtr<NDiDevice> device = found->Device();
    ASSERT_FALSE(device.IsNull()) << path;
    EXPECT_EQ(device->Owner(), set.Get());
    EXPECT_TRUE(SameText(device->InstanceId(), owner)) << path;
  }
  EXPECT_EQ(index, 3u); // every interface of the fixture was followed
}

TEST_F(Interfaces, DeviceIsNullWithoutDeviceInstance) {
  NRefPtr<NDiDevices> set = InterfaceSet(TestInterface);
  NRefPtr<NDiDevice> secondDevice = set->Device(set->IndexOf(second.InstanceId().c_str()));
  NRefPtr<NDiInterface> found = set->Interface(0, secondDevice.Get(), nullptr);
  ASSERT_FALSE(found.IsNull());
  ASSERT_TRUE(NRegistryKey(found->OpenInterfaceKey(KEY_SET_VALUE)).DeleteValue(L"DeviceInstance"));
  EXPECT_TRUE(found->Device().IsNull());
}

TEST_F(Interfaces, RemoveTakesTheElementOutOfTheSet) {
  NRefPtr<NDiDevices> set = InterfaceSet(TestInterface);
  ASSERT_EQ(Paths(*set).size(), 3u);
  NRefPtr<NDiInterface> found = set->Interface(0, nullptr, nullptr);
  const std::wstring removed = found->Detail()->DevicePath();
  EXPECT_TRUE(found->Remove());
  const std::vector<std::wstring> left = Paths(*set);
  EXPECT_EQ(left.size(), 2u);
  EXPECT_EQ(Find(left, removed), L"");
  EXPECT_EQ(Paths(*InterfaceSet(TestInterface)).size(), 3u); // still there for a fresh set
}

TEST(InterfaceSets, WithoutInterfacesOrWithoutClass) {
  EXPECT_TRUE(InterfaceSet(UnusedInterface)->Interface(0, nullptr, nullptr).IsNull());

  NRefPtr<NDiDevices> plain(new NDiDevices(&BatteryClass, DIGCF_PRESENT, nullptr, nullptr));
  EXPECT_EQ(SetupApiCode([&] { plain->Interface(0, nullptr, nullptr); }), static_cast<long>(0x800F0200));
}

TEST_F(Interfaces, OpenInterfaceFailureIsNeverSuccess) {
  // The test prefix's platform cannot open interfaces by path: whatever it answers, the failure
  // keeps a failure code.
  NRefPtr<NDiDevices> set = InterfaceSet(TestInterface);
  const std::wstring path = set->Interface(0, nullptr, nullptr)->Detail()->DevicePath();
  NRefPtr<NDiDevices> other = InterfaceSet(TestInterface);
  const long code = SetupApiCode([&] { other->OpenInterface(path.c_str()); });
  EXPECT_LT(code, 0) << std::hex << code;
}

TEST(InterfaceSets, DetailOfAnInterfaceNotInTheSetThrows) {
  NRefPtr<NDiDevices> set = InterfaceSet(UnusedInterface);
  NRefPtr<NDiInterface> blank(new NDiInterface(set.Get())); // never filled by the platform
  // The key's path comes from the detail, so neither can be had.
  EXPECT_EQ(SetupApiCode([&] { blank->Detail(); }), static_cast<long>(0x80070057));
  EXPECT_EQ(SetupApiCode([&] { blank->OpenInterfaceKey(KEY_READ); }), static_cast<long>(0x80070057));
}

TEST(InterfaceKeyPath, CutsTheReferenceStringOnNT) {
  const std::wstring classes =
      L"System\\CurrentControlSet\\Control\\DeviceClasses\\" + GuidText(TestInterface) + L"\\";
  const struct {
    const wchar_t* devicePath;
    bool isWinNT;
    std::wstring key; // after the class
  } cases[] = {
      {L"\\\\?\\root#battery#0000#{x}\\second", true, L"##?#root#battery#0000#{x}"},
      {L"\\\\?\\root#battery#0000#{x}\\second", false, L"##?#root#battery#0000#{x}#second"},
      {L"\\\\?\\root#battery#0000#{x}", true,
       L"##?#root#battery#0000#{x}"}, // last backslash within the first four
      {L"abcd\\e", true, L"abcd"},    // a last backslash at position 4
      {L"abc\\e", true, L"abc#e"},    // at position 3
      {L"", true, L""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(NDiInterface::KeyPath(c.devicePath, TestInterface, c.isWinNT), classes + c.key) << c.devicePath;
}
