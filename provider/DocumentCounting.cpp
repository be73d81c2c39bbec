#include "provider/DocumentCounting.h"

void DocumentCounter::Count(const wchar_t* extension) {
  std::wstring type(extension); // short types stay in the string's own room
  auto found = items.find(type);
  if (found == items.end()) {
    const CString key(type);
    DocumentTypeInfo* item = documents.Contains(key) ? documents[key] : nullptr;
    if (!item) {
      item = new DocumentTypeInfo(key);
      CollectionBase<DocumentTypeInfo>& collection = documents;
      // The collection owns the item from the call on, also when it fails to take it.
      collection.Add(item);
    }
    found = items.emplace(std::move(type), item).first;
  }
  found->second->Add(1);
}
