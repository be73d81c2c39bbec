#pragma once
// The polymorphic base of the data-model items: each item carries the time it was taken.

#include "framework/CTime.h"
#include "model/ModelApi.h"

#include <cstdint>

// A moment as a count of 100-nanosecond intervals since 1601-01-01 UTC.
class DATAMODEL_API NTimeCounter {
public:
  NTimeCounter() = default;
  explicit NTimeCounter(uint64_t ticks) : ticks(ticks) {}
  static NTimeCounter Now();
  uint64_t Ticks() const { return ticks; }

private:
  uint64_t ticks = 0;
};

class DATAMODEL_API ItemBase {
public:
  ItemBase();
  virtual ~ItemBase();
  virtual CTime GetTime() const;
  virtual void SetTime(NTimeCounter time);
  // Milliseconds from 2007-01-01 00:00 UTC to the item's time (0 for earlier times).
  virtual uint64_t Get2007SpanMs() const;

private:
  NTimeCounter time;
};
