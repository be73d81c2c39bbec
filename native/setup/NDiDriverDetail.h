#pragma once
// The detail record of one driver: its INF file, install section, the hardware id it matched and
// the compatible ids of its INF line.

#include "native/core/NRefCount.h"
#include "native/core/NRefPtr.h"

#include <memory>

namespace Tavrin {
namespace Native {

class NDiDriver;
class NRegistryValue;

class NDiDriverDetail : public NRefCount {
public:
  // Reads the record of the size the platform asks for. Throws SetupApiException when it cannot.
  explicit NDiDriverDetail(NDiDriver* driver);
  ~NDiDriverDetail() override;

  bool IsValid() const { return buffer != nullptr; }
  // The INF file's full path, the install section and the matched hardware id (empty texts when
  // the record is not valid).
  const wchar_t* InfFileName() const;
  const wchar_t* SectionName() const;
  const wchar_t* HardwareId() const;
  // The compatible ids as a REG_MULTI_SZ value, or an empty value when there are none. Ids that
  // the platform places outside the record are not read.
  NRegistryValue CompatibleIds() const;
  // Same INF file, section and hardware id, regardless of case.
  bool SameAs(const NDiDriverDetail& other) const;

private:
  std::unique_ptr<unsigned char[]> buffer;
  unsigned long size = 0; // bytes in buffer
};

} // namespace Native
} // namespace Tavrin
