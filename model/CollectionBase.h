#pragma once
// A keyed collection that owns its items: insertion order for walking, a hash index on the item's
// key for Contains and the subscript (constant time). T provides GetKey() returning a CString.

#include "framework/CString.h"

#include <string>
#include <unordered_map>
#include <vector>

template <class T> class CollectionBase {
public:
  CollectionBase() = default;
  virtual ~CollectionBase() { Clear(); }
  CollectionBase(const CollectionBase&) = delete;
  CollectionBase& operator=(const CollectionBase&) = delete;

  // Takes ownership of the item, also when adding it fails: the item is then deleted and the
  // exception goes on. An item whose key is held already is kept as well, but the subscript goes
  // on answering the first item of that key. The list grows by doubling, so filling a collection
  // takes time in proportion to its size.
  virtual void Add(T* item) {
    if (!item)
      return;
    try {
      items.push_back(item);
    } catch (...) {
      delete item;
      throw;
    }
    try {
      index.emplace(item->GetKey().Str(), item);
    } catch (...) {
      items.pop_back();
      delete item;
      throw;
    }
  }

  bool Contains(CString key) const { return index.count(key.Str()) != 0; }

  // The item held under the key, or null.
  T* operator[](CString key) const {
    auto found = index.find(key.Str());
    return found == index.end() ? nullptr : found->second;
  }

  void Clear() {
    index.clear();
    for (T* item : items)
      delete item;
    items.clear();
  }

  int GetCount() const { return static_cast<int>(items.size()); }
  T* GetAt(int position) const { return items.at(static_cast<size_t>(position)); }
  typename std::vector<T*>::const_iterator begin() const { return items.begin(); }
  typename std::vector<T*>::const_iterator end() const { return items.end(); }

private:
  std::vector<T*> items;
  std::unordered_map<std::wstring, T*> index;
};
