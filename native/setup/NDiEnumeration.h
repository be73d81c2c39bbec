#pragma once
// The Setup API's enumerations by index: a call fills the item at index 0, 1, 2, ... and fails
// with ERROR_NO_MORE_ITEMS past the last one. The check after each call and the walk over the
// indexes are written here once.

#include "native/core/NRefPtr.h"
#include "native/setup/SetupApiError.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <iterator>
#include <utility>

namespace Tavrin {
namespace Native {

// What a failure other than the end of the enumeration does.
enum class OtherFailures {
  Throw, // SetupApiException with its error
  End,   // the enumeration ends there, as at its end
};

// One call of an enumeration, made with the last error cleared: true when it filled its item,
// false past the last one (ERROR_NO_MORE_ITEMS). Any other failure throws SetupApiException with
// its error (E_FAIL when the call set none), or ends the enumeration where the caller says so.
template <class Call> bool EnumerationStep(Call call, OtherFailures others = OtherFailures::Throw) {
  SetLastError(ERROR_SUCCESS);
  if (call())
    return true;
  const DWORD error = GetLastError();
  if (error != ERROR_NO_MORE_ITEMS && others == OtherFailures::Throw)
    ThrowSetupApiError(error);
  return false;
}

// The items of an enumeration in index order, as a range for a for loop: at(index) gives the item
// at index, and an empty one past the last (a null NRefPtr; false for an enumeration that fills a
// record of the caller's and yields only whether it did). Each item is fetched once, when an
// iterator reaches it; a range is walked once, from begin() on.
template <class Item> class NDiEnumeration {
public:
  using At = std::function<Item(DWORD index)>;

  class iterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = Item;
    using difference_type = std::ptrdiff_t;
    using pointer = const Item*;
    using reference = const Item&;

    // The end.
    iterator() = default;

    reference operator*() const { return item; }
    pointer operator->() const { return &item; }
    iterator& operator++() {
      Fetch(index + 1);
      return *this;
    }
    // The item's index.
    DWORD Index() const { return index; }

    friend bool operator==(const iterator& a, const iterator& b) {
      return a.at == b.at && (!a.at || a.index == b.index);
    }
    friend bool operator!=(const iterator& a, const iterator& b) { return !(a == b); }

  private:
    friend class NDiEnumeration;

    explicit iterator(const At* at) : at(at) { Fetch(0); }

    void Fetch(DWORD next) {
      index = next;
      item = (*at)(index);
      if (IsEnd(item))
        at = nullptr;
    }

    static bool IsEnd(bool filled) { return !filled; }
    template <class T> static bool IsEnd(const NRefPtr<T>& found) { return found.IsNull(); }

    const At* at = nullptr; // null at the end
    DWORD index = 0;
    Item item{};
  };

  explicit NDiEnumeration(At at) : at(std::move(at)) {}

  iterator begin() const { return iterator(&at); }
  iterator end() const { return iterator(); }
  // Walks the whole enumeration: the number of items.
  DWORD Count() const { return static_cast<DWORD>(std::distance(begin(), end())); }

private:
  At at;
};

// The enumeration of a call that fills one record of the caller's: call(index) makes the call for
// an index. Each item says only that the record now holds the item at its index.
template <class Call>
NDiEnumeration<bool> EnumerateRecords(Call call, OtherFailures others = OtherFailures::Throw) {
  return NDiEnumeration<bool>(
      [call, others](DWORD index) { return EnumerationStep([&] { return call(index); }, others); });
}

} // namespace Native
} // namespace Tavrin
