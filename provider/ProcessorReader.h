#pragma once
// The processors as the registry describes them: one record per subkey of a processor key, in the
// registry's order.

#include "framework/CString.h"
#include "model/CpuRecords.h"

struct HKEY__;

class ProcessorReader {
public:
  // The processor key (its path ends in a backslash) under a root.
  ProcessorReader(HKEY__* root, const CString& keyPath) : root(root), keyPath(keyPath) {}

  // Clears the collection and fills it; returns the number of subkeys visited. A processor key or
  // subkey that cannot be opened ends the call with a PreconditionException, "<callSite> (Invalid
  // registry key)"; records added before stay in the collection.
  unsigned long Read(CpuRegistryInfoCollection& processors, const wchar_t* callSite) const;

private:
  HKEY__* root;
  const CString& keyPath;
};
