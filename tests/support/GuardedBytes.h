#pragma once
// Bytes whose last byte sits just before an inaccessible page, so that a read past their end
// faults instead of passing by luck. An odd size leaves the data at an odd address, as the end
// must touch the guard page exactly.

#include "native/registry/NRegistryValue.h"

#include <cstddef>
#include <new>

namespace TestSupport {

class GuardedBytes {
public:
  GuardedBytes(const void* bytes, std::size_t size);
  ~GuardedBytes();
  GuardedBytes(const GuardedBytes&) = delete;
  GuardedBytes& operator=(const GuardedBytes&) = delete;

  unsigned char* Data() const { return data; }
  std::size_t Size() const { return size; }

private:
  void* region = nullptr;
  unsigned char* data = nullptr;
  std::size_t size = 0;
};

// A registry value whose data are guarded bytes. The value is never destroyed, since its buffer
// does not come from new[]; it lives as long as this object.
class GuardedValue {
public:
  GuardedValue(unsigned long type, const void* bytes, std::size_t size);

  const Tavrin::Native::NRegistryValue& Value() const { return *value; }
  operator const Tavrin::Native::NRegistryValue&() const { return *value; }

private:
  GuardedBytes bytes;
  alignas(Tavrin::Native::NRegistryValue) unsigned char storage[sizeof(Tavrin::Native::NRegistryValue)];
  Tavrin::Native::NRegistryValue* value;
};

} // namespace TestSupport
