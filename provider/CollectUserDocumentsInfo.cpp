#include "provider/DataProvider.h"
#include "provider/DocumentWalk.h"

#include "model/QevConfiguration.h"
#include "native/system/NPath.h"

using Tavrin::Native::NPath;

// Empties the collection, then counts the documents of the documents folder and every folder
// below it by extension.
void DataProvider::CollectUserDocumentsInfo(DocumentTypeInfoCollection& documents) {
  documents.Clear();
  const NPath root(QevConfiguration::GetMyDocumentsPath());
  if (root.Exists())
    CollectUserDocumentsInfo(documents, CString(root));
}

// The folder (its text ends in a backslash) and every folder below it.
void DataProvider::CollectUserDocumentsInfo(DocumentTypeInfoCollection& documents, CString folder) {
  DocumentWalk(documents, CancelPoll(cancelCallback)).Walk(folder);
}
