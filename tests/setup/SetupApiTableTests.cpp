// The real entries of the Setup API table. Several calls share one type (SetupDiDeleteDeviceInfo,
// SetupDiInstallDevice and SetupDiSelectDevice, for one), so two swapped entries would compile;
// every real entry must be the function SETUPAPI.dll exports under its name.
#include "native/setup/SetupApi.h"

#include "tests/support/ExportedEntries.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using Tavrin::Native::SetupApiTable;
using TestSupport::EntriesNotExportedUnderTheirNames;
using TestSupport::NamedEntry;

namespace {

// Pairs each field of the table with its own name; the test's size check needs every field listed
// here exactly once.
std::vector<NamedEntry> Entries(const SetupApiTable& table) {
  return {
      TAVRIN_NAMED_ENTRY(table, SetupDiGetClassDevsW),
      TAVRIN_NAMED_ENTRY(table, SetupDiCreateDeviceInfoList),
      TAVRIN_NAMED_ENTRY(table, SetupDiDestroyDeviceInfoList),
      TAVRIN_NAMED_ENTRY(table, SetupDiGetDeviceInfoListClass),
      TAVRIN_NAMED_ENTRY(table, SetupDiEnumDeviceInfo),
      TAVRIN_NAMED_ENTRY(table, SetupDiGetSelectedDevice),
      TAVRIN_NAMED_ENTRY(table, SetupDiOpenDeviceInfoW),
      TAVRIN_NAMED_ENTRY(table, SetupDiCreateDeviceInfoW),
      TAVRIN_NAMED_ENTRY(table, SetupDiDeleteDeviceInfo),
      TAVRIN_NAMED_ENTRY(table, SetupDiGetDeviceInstanceIdW),
      TAVRIN_NAMED_ENTRY(table, SetupDiOpenDevRegKey),
      TAVRIN_NAMED_ENTRY(table, SetupDiGetDeviceRegistryPropertyW),
      TAVRIN_NAMED_ENTRY(table, SetupDiSetDeviceRegistryPropertyW),
      TAVRIN_NAMED_ENTRY(table, SetupDiEnumDeviceInterfaces),
      TAVRIN_NAMED_ENTRY(table, SetupDiOpenDeviceInterfaceW),
      TAVRIN_NAMED_ENTRY(table, SetupDiGetDeviceInterfaceDetailW),
      TAVRIN_NAMED_ENTRY(table, SetupDiGetDeviceInterfaceAlias),
      TAVRIN_NAMED_ENTRY(table, SetupDiDeleteDeviceInterfaceData),
      TAVRIN_NAMED_ENTRY(table, SetupDiSetClassInstallParamsW),
      TAVRIN_NAMED_ENTRY(table, SetupDiCallClassInstaller),
      TAVRIN_NAMED_ENTRY(table, SetupDiGetDeviceInstallParamsW),
      TAVRIN_NAMED_ENTRY(table, SetupDiSetDeviceInstallParamsW),
      TAVRIN_NAMED_ENTRY(table, SetupDiBuildDriverInfoList),
      TAVRIN_NAMED_ENTRY(table, SetupDiDestroyDriverInfoList),
      TAVRIN_NAMED_ENTRY(table, SetupDiEnumDriverInfoW),
      TAVRIN_NAMED_ENTRY(table, SetupDiGetDriverInfoDetailW),
      TAVRIN_NAMED_ENTRY(table, SetupDiGetSelectedDriverW),
      TAVRIN_NAMED_ENTRY(table, SetupDiSetSelectedDriverW),
      TAVRIN_NAMED_ENTRY(table, SetupDiSelectDevice),
      TAVRIN_NAMED_ENTRY(table, SetupDiInstallDevice),
      TAVRIN_NAMED_ENTRY(table, SetupDiGetDriverInstallParamsW),
      TAVRIN_NAMED_ENTRY(table, SetupDiSetDriverInstallParamsW),
      TAVRIN_NAMED_ENTRY(table, SetupDiOpenClassRegKey),
  };
}

} // namespace

TEST(SetupApiTable, EveryRealEntryIsThePlatformFunctionOfItsName) {
  const std::vector<NamedEntry> entries = Entries(SetupApiTable::Real());
  // With 8-byte pointers the 33 entries must make up 264 bytes, so a table field missing from the
  // list makes the table larger and fails here; this holds only while the table is made of
  // function pointers alone.
  EXPECT_EQ(entries.size() * sizeof(NamedEntry::Address), sizeof(SetupApiTable))
      << "an entry is not listed here";
  // Expecting an empty list makes a failure print the names of the wrong entries.
  EXPECT_EQ(EntriesNotExportedUnderTheirNames(entries), std::vector<std::string>());

  // Checks that the check itself notices an exchange of two entries of one type in a copy of the
  // real table.
  SetupApiTable swapped = SetupApiTable::Real();
  std::swap(swapped.SetupDiDeleteDeviceInfo, swapped.SetupDiInstallDevice);
  // Both names are reported, in the order of the list above rather than the order of the swap.
  EXPECT_EQ(EntriesNotExportedUnderTheirNames(Entries(swapped)),
            (std::vector<std::string>{"SetupDiDeleteDeviceInfo", "SetupDiInstallDevice"}));
}
