#pragma once
// The orders in which the reports list what has no order of its own: applications by name,
// document types by count.

#include "model/ApplicationInfo.h"
#include "model/DocumentTypeInfo.h"

#include <string>
#include <utility>
#include <vector>

// By display name without regard to case, then publisher and version; equal ones keep the
// collection's order.
std::vector<const ApplicationInfo*> ApplicationsByName(const ApplicationInfoCollection& applications);

// One entry per document type, its counts summed should the collection hold the type twice;
// the most frequent first, equal counts by type without regard to case.
std::vector<std::pair<std::wstring, long long>> DocumentTypesByCount(const DocumentTypeInfoCollection& types);
