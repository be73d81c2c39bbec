#include "provider/DocumentCounting.h"

void CountDocument(DocumentTypeInfoCollection& documents, const CString& extension) {
  DocumentTypeInfo* item;
  if (documents.Contains(extension)) {
    item = documents[extension];
  } else {
    item = new DocumentTypeInfo(extension);
    CollectionBase<DocumentTypeInfo>& collection = documents;
    collection.Add(item); // owns the item from the call on, also when it fails to take it
  }
  item->Add(1);
}
