#pragma once
// The orders in which the reports list what has no order of its own: applications by name,
// document types by count.

#include "model/DocumentTypeInfo.h"
#include "native/facts/InstalledApplications.h"

#include <string>
#include <utility>
#include <vector>

// An application of a scope's list, with the scope.
struct ListedApplication {
  const Tavrin::Native::InstalledApplication* application;
  const Tavrin::Native::ApplicationScope* scope;
};

// Every application of the scopes, by name without regard to case, then publisher and version;
// equal ones keep the order of the scopes and their lists.
std::vector<ListedApplication>
ApplicationsByName(const std::vector<Tavrin::Native::ApplicationScope>& scopes);

// One entry per document type, its counts summed should the collection hold the type twice;
// the most frequent first, equal counts by type without regard to case.
std::vector<std::pair<std::wstring, long long>> DocumentTypesByCount(const DocumentTypeInfoCollection& types);

// The same in UTF-8: types that differ only in unpaired surrogates share their UTF-8 text and are
// counted together, in the place of the first.
std::vector<std::pair<std::string, long long>>
Utf8DocumentTypesByCount(const DocumentTypeInfoCollection& types);
