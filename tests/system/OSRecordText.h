#pragma once
// Short texts describing a version record, compared by the tests and printed by the probe program.

#include "native/system/OSVersionRecord.h"

#include <string>

namespace TestSupport {

// The names of the record's set flags, in field order, separated by blanks ("IsWinNT IsWinXP IsX86").
std::wstring RecordFlags(const Tavrin::Native::OSVersionRecord& record);

// The record's numbers and service-pack text: "major.minor.build platform N [text]".
std::wstring RecordNumbers(const Tavrin::Native::OSVersionRecord& record);

} // namespace TestSupport
