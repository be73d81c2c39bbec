/*
 * Holds a registry value as a type code plus an owned new[] buffer and its size; each setter
 * releases the old buffer before storing, and moves hand the buffer over while zeroing the source.
 */
#include "native/registry/NRegistryValue.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <new>
#include <utility>

namespace Tavrin {
namespace Native {

namespace {
// A number with its four bytes in reverse order.
DWORD ReverseBytes(DWORD number) {
  // Swaps the outer and inner byte pairs, so 0x11223344 becomes 0x44332211.
  return (number << 24) | ((number << 8) & 0x00FF0000u) | ((number >> 8) & 0x0000FF00u) | (number >> 24);
}
} // namespace

NRegistryValue::~NRegistryValue() { delete[] data; }

NRegistryValue::NRegistryValue(NRegistryValue&& other) noexcept
    : type(std::exchange(other.type, 0)), data(std::exchange(other.data, nullptr)),
      size(std::exchange(other.size, 0)) {}

NRegistryValue& NRegistryValue::operator=(NRegistryValue&& other) noexcept {
  // Without this guard a self-move would free the buffer in Clear and then take back a null
  // pointer.
  if (this != &other) {
    Clear();
    type = std::exchange(other.type, 0);
    data = std::exchange(other.data, nullptr);
    size = std::exchange(other.size, 0);
  }
  return *this;
}

BYTE* NRegistryValue::Allocate(DWORD newSize) {
  delete[] data;
  data = new (std::nothrow) BYTE[newSize];
  // Size follows the pointer, so a failed allocation leaves null with size 0.
  size = data ? newSize : 0;
  return data;
}

void NRegistryValue::Assign(DWORD newType, const BYTE* bytes, DWORD count) {
  // Copied before the old buffer goes: the bytes may be this value's own.
  BYTE* copy = bytes ? new (std::nothrow) BYTE[count] : nullptr;
  // With count 0 a zero-length array is kept, so data is non-null while size is 0.
  if (copy && count)
    std::memcpy(copy, bytes, count);
  Clear();
  type = newType;
  // If the copy could not be allocated, only the new type remains, with no buffer and size 0.
  if (copy) {
    data = copy;
    size = count;
  }
}

void NRegistryValue::AssignString(DWORD newType, const wchar_t* text) {
  // Counts the terminator: L"ab" gives (2 + 1) * 2 = 6 bytes with the platform's 2-byte wchar_t.
  const DWORD count = text ? static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t)) : 0;
  Assign(newType, reinterpret_cast<const BYTE*>(text), count);
}

void NRegistryValue::SetStringValue(const wchar_t* text) { AssignString(REG_SZ, text); }

void NRegistryValue::SetDword(DWORD number, bool bigEndian) {
  if (bigEndian)
    number = ReverseBytes(number);
  Assign(REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof(number));
}

void NRegistryValue::Attach(DWORD newType, BYTE* bytes, DWORD count) {
  Clear();
  type = newType;
  if (bytes) {
    data = bytes;
    size = count;
  }
}

void NRegistryValue::Clear() {
  delete[] data;
  data = nullptr;
  type = 0;
  size = 0;
}

bool NRegistryValue::IsDwordType() const { return type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN; }

DWORD NRegistryValue::GetDword() const {
  DWORD number = 0;
  if (!data || size < sizeof(number))
    return 0xFFFFFFFF;
  std::memcpy(&number, data, sizeof(number));
  return type == REG_DWORD_BIG_ENDIAN ? ReverseBytes(number) : number;
}

bool operator==(const NRegistryValue& a, const NRegistryValue& b) {
  // Two empty values compare equal whatever their pointers, and memcmp never sees a null buffer.
  return a.type == b.type && a.size == b.size && (a.size == 0 || std::memcmp(a.data, b.data, a.size) == 0);
}

} // namespace Native
} // namespace Tavrin
