/*
 * Turns an OSVersionRecord into two short texts for tests to compare: the names of its set flags,
 * and its numbers with the service-pack text.
 */
#include "tests/system/OSRecordText.h"

namespace TestSupport {

using Tavrin::Native::OSVersionRecord;

std::wstring RecordFlags(const OSVersionRecord& record) {
  const struct {
    bool value;
    const wchar_t* name;
  } flags[] = {
      {record.IsWin32s, L"IsWin32s"},
      {record.IsWin9x, L"IsWin9x"},
      {record.IsWin95, L"IsWin95"},
      {record.IsWin95OSR2, L"IsWin95OSR2"},
      {record.IsWin98, L"IsWin98"},
      {record.IsWin98FirstEdition, L"IsWin98FirstEdition"},
      {record.IsWin98SecondEdition, L"IsWin98SecondEdition"},
      {record.IsWinMe, L"IsWinMe"},
      {record.IsWinNT, L"IsWinNT"},
      {record.IsWin2000, L"IsWin2000"},
      {record.IsWinXP, L"IsWinXP"},
      {record.IsWinVista, L"IsWinVista"},
      {record.IsX86, L"IsX86"},
      {record.IsIA64, L"IsIA64"},
  };
  std::wstring names;
  for (const auto& flag : flags) {
    if (!flag.value)
      continue;
    // A blank goes before every name but the first, so a record with no flag set gives an empty
    // string.
    if (!names.empty())
      names += L' ';
    names += flag.name;
  }
  return names;
}

std::wstring RecordNumbers(const OSVersionRecord& record) {
  // For example, 5.1, build 2600, platform 2 and "Service Pack 3" give "5.1.2600 platform 2
  // [Service Pack 3]"; an empty service-pack text leaves "[]".
  return std::to_wstring(record.MajorVersion) + L'.' + std::to_wstring(record.MinorVersion) + L'.' +
         std::to_wstring(record.BuildNumber) + L" platform " + std::to_wstring(record.PlatformId) + L" [" +
         record.CSDVersion + L']';
}

} // namespace TestSupport
