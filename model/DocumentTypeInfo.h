#pragma once
// The count of documents of one type (an extension with its dot, letters as found), and the
// collection keyed by the type.

#include "framework/CString.h"
#include "model/CollectionBase.h"
#include "model/ItemBase.h"
#include "model/LiveCounter.h"
#include "model/ModelApi.h"

class DATAMODEL_API DocumentTypeInfo : public ItemBase {
public:
  explicit DocumentTypeInfo(CString type); // the count starts at 0
  ~DocumentTypeInfo() override;
  DocumentTypeInfo(const DocumentTypeInfo&) = delete;
  DocumentTypeInfo& operator=(const DocumentTypeInfo&) = delete;
  static long LiveObjects();

  void Add(int count);
  const CString& GetKey() const { return type; }
  int GetCount() const { return count; }

private:
  CString type;
  int count = 0;
  LiveToken live;
};

class DATAMODEL_API DocumentTypeInfoCollection : public CollectionBase<DocumentTypeInfo> {
public:
  DocumentTypeInfoCollection();
  ~DocumentTypeInfoCollection() override;
};
