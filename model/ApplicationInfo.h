/*
 * Describes one installed application by four texts and keeps such records in a collection that
 * owns them. The collection indexes each record by whatever GetKey returns, which is the key
 * passed to the constructor, so Contains and the subscript match only that exact text. Copying is
 * deleted, and a LiveToken counts live records for LiveObjects.
 */
#pragma once
// An installed application, and the collection keyed by "name publisher version".

#include "framework/CString.h"
#include "model/CollectionBase.h"
#include "model/ItemBase.h"
#include "model/LiveCounter.h"
#include "model/ModelApi.h"

class DATAMODEL_API ApplicationInfo : public ItemBase {
public:
  // The key is kept as given and is not built from the other three texts, so callers must form it
  // the same way each time for look-ups to match.
  ApplicationInfo(const wchar_t* key, const wchar_t* displayName, const wchar_t* publisher,
                  const wchar_t* displayVersion);
  ~ApplicationInfo() override;
  ApplicationInfo(const ApplicationInfo&) = delete;
  ApplicationInfo& operator=(const ApplicationInfo&) = delete;
  static long LiveObjects();

  const CString& GetKey() const { return key; }
  const CString& DisplayName() const { return displayName; }
  const CString& Publisher() const { return publisher; }
  const CString& DisplayVersion() const { return displayVersion; }

  // The value names of an entry under the system's uninstall key.
  static const CString SystemComponentValue;
  static const CString DisplayNameValue;
  static const CString PublisherValue;
  static const CString DisplayVersionValue;

private:
  CString key, displayName, publisher, displayVersion;
  LiveToken live;
};

class DATAMODEL_API ApplicationInfoCollection : public CollectionBase<ApplicationInfo> {
public:
  ApplicationInfoCollection();
  ~ApplicationInfoCollection() override;
};
