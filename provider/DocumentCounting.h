#pragma once
// The documents collectors' shared step: one more document of a type (an extension with its dot,
// letters as found).

#include "framework/CString.h"
#include "model/DocumentTypeInfo.h"

void CountDocument(DocumentTypeInfoCollection& documents, const CString& extension);
