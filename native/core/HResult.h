#pragma once
// The Windows SDK's error-code mappings, as constexpr functions.

#include <cstdint>

namespace Tavrin {
namespace Native {

// A Windows error number as an HRESULT: 0 and negative values pass unchanged.
constexpr long HResultFromWin32(unsigned long error) {
  return static_cast<int32_t>(error) <= 0
             ? static_cast<long>(static_cast<int32_t>(error))
             : static_cast<long>(static_cast<int32_t>(0x80070000u | (error & 0xFFFFu)));
}

// A Setup API error number as an HRESULT: the Setup API's own errors (application and error bits
// 0xE0000000 set) go to facility 0x0F, every other number as HResultFromWin32.
constexpr long HResultFromSetupApi(unsigned long error) {
  return (error & 0xE0000000u) == 0xE0000000u
             ? static_cast<long>(static_cast<int32_t>(0x800F0000u | (error & 0xFFFFu)))
             : HResultFromWin32(error);
}

} // namespace Native
} // namespace Tavrin
