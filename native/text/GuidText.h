#pragma once
// The text form of a GUID.

#include <guiddef.h>

#include <string>

namespace Tavrin {
namespace Native {

// The platform's braced text of a GUID: 38 characters, upper-case hexadecimal digits, for example
// {4D36E966-E325-11CE-BFC1-08002BE10318}.
std::wstring GuidText(const GUID& guid);

} // namespace Native
} // namespace Tavrin
