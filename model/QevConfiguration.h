#pragma once
// Where the user's documents and recent documents are. By default the shell's folders; a host or
// a test may point either at another folder. Every answer ends in a backslash.

#include "framework/CString.h"
#include "model/ModelApi.h"

class DATAMODEL_API QevConfiguration {
public:
  static CString GetMyDocumentsPath();
  static CString GetMyRecentDocumentsPath();

  // An empty text returns to the shell's folder. A backslash is added when missing.
  static void SetMyDocumentsPath(const CString& folder);
  static void SetMyRecentDocumentsPath(const CString& folder);
};
