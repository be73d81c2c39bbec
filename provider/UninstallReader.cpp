#include "provider/UninstallReader.h"

#include "native/facts/UninstallEntries.h"
#include "native/registry/NRegistryKey.h"

#include <windows.h>

using Tavrin::Native::NRegistryKey;
using Tavrin::Native::UninstallEntryTexts;

void UninstallReader::Read(HKEY root, unsigned long view, ApplicationInfoCollection& applications) const {
  // The data model names the values the provider reads.
  const Tavrin::Native::UninstallValueNames names{
      ApplicationInfo::SystemComponentValue, ApplicationInfo::DisplayNameValue,
      ApplicationInfo::PublisherValue, ApplicationInfo::DisplayVersionValue};
  Tavrin::Native::ReadUninstallEntries(
      root, keyPath, view, names, poll,
      [&applications](const NRegistryKey&, const UninstallEntryTexts& texts) {
        const CString applicationKey(texts.key);
        if (applications.Contains(applicationKey))
          return;
        CollectionBase<ApplicationInfo>& collection = applications;
        // The collection owns the item from the call on, also when it fails to take it.
        collection.Add(new ApplicationInfo(applicationKey, texts.displayName.c_str(), texts.publisher.c_str(),
                                           texts.version.c_str()));
      });
}
