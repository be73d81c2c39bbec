/*
 * Defines the value-name constants and the ApplicationInfo constructor, which copies its four
 * texts and builds its live member from one file-scope LiveCounter shared by all instances;
 * LiveObjects reports that counter's Live().
 */
#include "model/ApplicationInfo.h"

namespace {
LiveCounter counter;
} // namespace

const CString ApplicationInfo::SystemComponentValue = L"SystemComponent";
const CString ApplicationInfo::DisplayNameValue = L"DisplayName";
const CString ApplicationInfo::PublisherValue = L"Publisher";
const CString ApplicationInfo::DisplayVersionValue = L"DisplayVersion";

ApplicationInfo::ApplicationInfo(const wchar_t* key, const wchar_t* displayName, const wchar_t* publisher,
                                 const wchar_t* displayVersion)
    : key(key), displayName(displayName), publisher(publisher), displayVersion(displayVersion),
      live(counter) {}

ApplicationInfo::~ApplicationInfo() = default;

long ApplicationInfo::LiveObjects() { return counter.Live(); }

ApplicationInfoCollection::ApplicationInfoCollection() = default;
ApplicationInfoCollection::~ApplicationInfoCollection() = default;
