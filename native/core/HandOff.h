#pragma once
// Ownership hand-offs from unique_ptr owners to an object or collection that takes raw pointers.
// The owners let go only once the taker has them: when adding or constructing throws, the owners
// still hold (and free) what they held.

#include <memory>

namespace Tavrin {
namespace Native {

// collection.Add(item), then the item belongs to the collection; returns the item. Not for the data
// model's collections: they take an item over even when adding it fails, so they are handed a
// released pointer.
template <class Collection, class T> T* HandOff(std::unique_ptr<T>& item, Collection& collection) {
  collection.Add(item.get());
  return item.release();
}

// new Owner(parts...), which takes the parts over; returns the new owner.
template <class Owner, class... Parts> std::unique_ptr<Owner> HandOffTo(std::unique_ptr<Parts>&... parts) {
  std::unique_ptr<Owner> owner(new Owner(parts.get()...));
  (parts.release(), ...);
  return owner;
}

} // namespace Native
} // namespace Tavrin
