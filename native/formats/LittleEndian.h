#pragma once
// Numbers stored least significant byte first, as firmware tables, EDID blocks and registry data
// store them. The caller has checked that the bytes are there; reading them one at a time keeps
// the code free of the host's byte order and of misaligned loads.

#include <cstdint>

namespace Tavrin {
namespace Native {

inline std::uint16_t ReadLittle16(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}

inline std::uint32_t ReadLittle32(const std::uint8_t* bytes) {
  return static_cast<std::uint32_t>(ReadLittle16(bytes)) |
         (static_cast<std::uint32_t>(ReadLittle16(bytes + 2)) << 16);
}

inline std::uint64_t ReadLittle64(const std::uint8_t* bytes) {
  return static_cast<std::uint64_t>(ReadLittle32(bytes)) |
         (static_cast<std::uint64_t>(ReadLittle32(bytes + 4)) << 32);
}

} // namespace Native
} // namespace Tavrin
