#pragma once
// A monitor of the desktop, and the collection that owns them.

#include "model/ItemBase.h"
#include "model/LiveCounter.h"
#include "model/ModelApi.h"

#include <cstdint>
#include <vector>

class DATAMODEL_API Monitor : public ItemBase {
public:
  // Left and top are the 32-bit patterns of signed desktop coordinates.
  Monitor(uint32_t width, uint32_t height, uint32_t left, uint32_t top, uint32_t bitsPerPixel,
          uint32_t refreshRate);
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

private:
  uint32_t width, height, left, top, bitsPerPixel, refreshRate;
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
