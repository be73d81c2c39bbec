#pragma once
// A monitor of the desktop, and the collection that owns them.

#include "model/ItemBase.h"
#include "model/LiveCounter.h"
#include "model/ModelApi.h"

#include <cstdint>
#include <vector>

class DATAMODEL_API Monitor : public ItemBase {
public:
  // The readings the system gave, as bits of a mask. A reading it did not give holds 0, and hosts
  // show it as unavailable; its number means nothing.
  enum Reading : uint32_t {
    WidthRead = 1,
    HeightRead = 2,
    PositionRead = 4, // left and top together
    BitsPerPixelRead = 8,
    RefreshRateRead = 16,
    EveryReading = 31,
  };

  // Left and top are the 32-bit patterns of signed desktop coordinates. Every number is a reading.
  Monitor(uint32_t width, uint32_t height, uint32_t left, uint32_t top, uint32_t bitsPerPixel,
          uint32_t refreshRate);
  // Only the numbers that readings names are readings; the others become 0.
  Monitor(uint32_t width, uint32_t height, uint32_t left, uint32_t top, uint32_t bitsPerPixel,
          uint32_t refreshRate, uint32_t readings);
  ~Monitor() override;
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;
  static long LiveObjects();

  uint32_t Width() const { return width; }
  uint32_t Height() const { return height; }
  int32_t Left() const { return static_cast<int32_t>(left); }
  int32_t Top() const { return static_cast<int32_t>(top); }
  uint32_t BitsPerPixel() const { return bitsPerPixel; }
  uint32_t RefreshRate() const { return refreshRate; }
  // The mask of the readings the system gave (EveryReading for the six-number constructor).
  uint32_t Readings() const { return readings; }
  bool Has(uint32_t reading) const { return (readings & reading) == reading; }

private:
  uint32_t width, height, left, top, bitsPerPixel, refreshRate;
  uint32_t readings;
  LiveToken live;
};

class DATAMODEL_API MonitorCollection {
public:
  MonitorCollection();
  virtual ~MonitorCollection();
  MonitorCollection(const MonitorCollection&) = delete;
  MonitorCollection& operator=(const MonitorCollection&) = delete;

  // Keeps the monitor and owns it from then on.
  void Add(const Monitor* monitor);
  void Clear();
  int GetCount() const { return static_cast<int>(monitors.size()); }
  const Monitor* GetAt(int position) const { return monitors.at(static_cast<size_t>(position)); }

private:
  std::vector<const Monitor*> monitors;
};
