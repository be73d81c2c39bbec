#include "provider/DocumentCounting.h"

#include <memory>

void CountDocument(DocumentTypeInfoCollection& documents, const CString& extension) {
  DocumentTypeInfo* item;
  if (documents.Contains(extension)) {
    item = documents[extension];
  } else {
    std::unique_ptr<DocumentTypeInfo> created(new DocumentTypeInfo(extension));
    CollectionBase<DocumentTypeInfo>& collection = documents;
    collection.Add(created.get());
    item = created.release(); // the collection owns it now
  }
  item->Add(1);
}
