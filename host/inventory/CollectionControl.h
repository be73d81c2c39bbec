#pragma once
// What a collection tells whoever runs it, and the points at which it may be stopped: each section
// is entered and left, and the long ones poll between their steps. Any of the three may throw
// Tavrin::Native::OperationCanceledException to cancel; the collection lets it pass unchanged.

#include "host/inventory/Sections.h"

class CollectionControl {
public:
  // The collection of a section begins.
  virtual void Enter(Section section) = 0;
  // The collection of the section entered last has ended, whether it succeeded or failed.
  virtual void Leave() = 0;
  // A step of a section's collection.
  virtual void Poll() = 0;

protected:
  ~CollectionControl() = default;
};
