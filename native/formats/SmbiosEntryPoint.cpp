#include "native/formats/SmbiosEntryPoint.h"

#include "native/formats/LittleEndian.h"

#include <cstring>
#include <numeric>

namespace Tavrin {
namespace Native {

namespace {

// "_SM_": anchor, checksum, length, major, minor, maximum structure size, revision, formatted area,
// then "_DMI_", its checksum, the table's length (16 bits), address (32 bits), structure count and
// the BCD revision.
constexpr std::size_t Sm2Size = 0x1F;
constexpr std::size_t Sm2SlipSize = 0x1E; // the length some version 2.1 firmware gives its 31 bytes
constexpr std::size_t Sm2IntermediateAt = 0x10;
constexpr std::size_t Sm2IntermediateSize = 0x0F;
constexpr std::size_t Sm2TableLengthAt = 0x16;
constexpr std::size_t Sm2TableAddressAt = 0x18;

// "_SM3_": anchor, checksum, length, major, minor, document revision, entry point revision, a
// reserved byte, the table's maximum size (32 bits) and address (64 bits).
constexpr std::size_t Sm3Size = 0x18;
constexpr std::size_t Sm3TableMaximumAt = 0x0C;
constexpr std::size_t Sm3TableAddressAt = 0x10;

bool StartsWith(const std::uint8_t* data, std::size_t size, const char* anchor) {
  const std::size_t length = std::strlen(anchor);
  return size >= length && std::memcmp(data, anchor, length) == 0;
}

bool SumsToZero(const std::uint8_t* data, std::size_t size) {
  return std::accumulate(data, data + size, 0u) % 256 == 0;
}

std::optional<SmbiosEntryPoint> Sm2EntryPoint(const std::uint8_t* data, std::size_t size) {
  if (size < Sm2Size)
    return std::nullopt;
  const std::size_t length = data[5];
  if ((length != Sm2Size && length != Sm2SlipSize) || !SumsToZero(data, length) ||
      !StartsWith(data + Sm2IntermediateAt, size - Sm2IntermediateAt, "_DMI_") ||
      !SumsToZero(data + Sm2IntermediateAt, Sm2IntermediateSize))
    return std::nullopt;
  SmbiosEntryPoint entry;
  entry.version = SmbiosVersion{data[6], data[7]};
  entry.tableLength = ReadLittle16(data + Sm2TableLengthAt);
  entry.tableAddress = ReadLittle32(data + Sm2TableAddressAt);
  return entry;
}

std::optional<SmbiosEntryPoint> Sm3EntryPoint(const std::uint8_t* data, std::size_t size) {
  if (size < Sm3Size)
    return std::nullopt;
  const std::size_t length = data[6];
  if (length < Sm3Size || length > size || !SumsToZero(data, length))
    return std::nullopt;
  SmbiosEntryPoint entry;
  entry.version = SmbiosVersion{data[7], data[8]};
  entry.tableLength = ReadLittle32(data + Sm3TableMaximumAt);
  entry.tableAddress = ReadLittle64(data + Sm3TableAddressAt);
  entry.lengthIsMaximum = true;
  return entry;
}

} // namespace

std::optional<SmbiosEntryPoint> ParseSmbiosEntryPoint(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr)
    return std::nullopt;
  if (StartsWith(data, size, "_SM3_"))
    return Sm3EntryPoint(data, size);
  if (StartsWith(data, size, "_SM_"))
    return Sm2EntryPoint(data, size);
  return std::nullopt;
}

} // namespace Native
} // namespace Tavrin
