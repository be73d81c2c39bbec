#pragma once
// The documents collectors' shared step: one more document of a type (an extension with its dot,
// letters as found). The counter remembers the item of every type it has counted, so a type is
// looked up once per document, in its own table; the collection is asked only for a type the
// counter has not met yet.

#include "framework/CString.h"
#include "model/DocumentTypeInfo.h"

#include <string>
#include <unordered_map>

class DocumentCounter {
public:
  explicit DocumentCounter(DocumentTypeInfoCollection& documents) : documents(documents) {}

  // The extension from its dot to the end.
  void Count(const wchar_t* extension);

private:
  DocumentTypeInfoCollection& documents;
  std::unordered_map<std::wstring, DocumentTypeInfo*> items;
};
