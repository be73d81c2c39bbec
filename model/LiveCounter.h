#pragma once
// Counts the live objects of one data-model class, so that a test can show that a collection
// freed everything it made. A class holds a LiveToken member bound to its counter; copies of the
// object count too.

#include "model/ModelApi.h"

#include <atomic>

class DATAMODEL_API LiveCounter {
public:
  long Live() const { return live.load(); }

private:
  friend class LiveToken;
  std::atomic<long> live{0};
};

class LiveToken {
public:
  explicit LiveToken(LiveCounter& counter) : counter(&counter) { ++counter.live; }
  LiveToken(const LiveToken& other) : counter(other.counter) { ++counter->live; }
  // Assigning changes no count: both tokens go on counting one object each.
  LiveToken& operator=(const LiveToken&) { return *this; } // NOLINT(bugprone-unhandled-self-assignment)
  ~LiveToken() { --counter->live; }

private:
  LiveCounter* counter;
};
