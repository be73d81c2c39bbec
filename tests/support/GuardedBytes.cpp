/*
 * Allocates pages so that copied bytes end exactly at a no-access page, and builds a registry
 * value over such bytes.
 */
#include "GuardedBytes.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

namespace TestSupport {

GuardedBytes::GuardedBytes(const void* bytes, std::size_t count) : size(count) {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  const std::size_t page = system.dwPageSize;
  // One page more than the data need, the last being the guard: with 4096-byte pages, 5000 bytes
  // take 2 data pages plus 1 guard.
  const std::size_t pages = (count + page - 1) / page + 1;
  region = VirtualAlloc(nullptr, pages * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (!region)
    throw std::runtime_error("GuardedBytes: VirtualAlloc failed");
  unsigned char* guard = static_cast<unsigned char*>(region) + (pages - 1) * page;
  DWORD old = 0;
  if (!VirtualProtect(guard, page, PAGE_NOACCESS, &old)) {
    VirtualFree(region, 0, MEM_RELEASE);
    throw std::runtime_error("GuardedBytes: VirtualProtect failed");
  }
  // The data start count bytes before the guard; with count 0, Data points at the guard itself.
  data = guard - count;
  if (count)
    std::memcpy(data, bytes, count);
}

GuardedBytes::~GuardedBytes() { VirtualFree(region, 0, MEM_RELEASE); }

GuardedValue::GuardedValue(unsigned long type, const void* data, std::size_t size)
    : bytes(data, size), value(new (storage) Tavrin::Native::NRegistryValue) {
  value->Attach(type, bytes.Data(), static_cast<unsigned long>(size));
}

} // namespace TestSupport
