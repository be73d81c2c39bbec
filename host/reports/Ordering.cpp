/*
 * Gives the reports a fixed order for lists that have none of their own. ApplicationsByName
 * flattens every scope's applications into pointer pairs and stable-sorts them by name, publisher
 * and version. DocumentTypesByCount first merges repeated keys in a map, then orders by count,
 * highest first. Utf8DocumentTypesByCount takes that order and merges entries whose UTF-8 text
 * coincides. The pointers returned by ApplicationsByName point into the scopes passed in, so those
 * scopes must outlive the result and stay unchanged.
 */
#include "host/reports/Ordering.h"

#include "native/text/Utf8.h"

#include <windows.h>

#include <algorithm>
#include <map>

namespace {

// Ordinal comparison without regard to case: the same answer on every machine and locale.
int CompareNoCase(const std::wstring& a, const std::wstring& b) {
  const int result = CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                          static_cast<int>(b.size()), TRUE);
  // CompareStringOrdinal answers CSTR_LESS_THAN, CSTR_EQUAL or CSTR_GREATER_THAN (1, 2, 3), so
  // subtracting CSTR_EQUAL gives -1, 0 or 1; for example "abc" against "ABD" gives 1 - 2 = -1.
  return result - CSTR_EQUAL;
}

} // namespace

std::vector<ListedApplication>
ApplicationsByName(const std::vector<Tavrin::Native::ApplicationScope>& scopes) {
  using Tavrin::Native::InstalledApplication;
  std::vector<ListedApplication> sorted;
  for (const Tavrin::Native::ApplicationScope& scope : scopes)
    for (const InstalledApplication& application : scope.applications)
      sorted.push_back({&application, &scope});
  // The sort is stable, so applications equal on all three fields keep the order of the scopes and
  // of each scope's list.
  std::stable_sort(sorted.begin(), sorted.end(), [](const ListedApplication& a, const ListedApplication& b) {
    for (auto field :
         {&InstalledApplication::name, &InstalledApplication::publisher, &InstalledApplication::version}) {
      const int order = CompareNoCase(a.application->*field, b.application->*field);
      if (order != 0)
        return order < 0;
    }
    // Equal on every field is not "less", which keeps the comparison a strict weak ordering as
    // std::stable_sort requires.
    return false;
  });
  return sorted;
}

std::vector<std::pair<std::wstring, long long>>
DocumentTypesByCount(const DocumentTypeInfoCollection& types) {
  std::map<std::wstring, long long> counts;
  for (const DocumentTypeInfo* type : types)
    counts[type->GetKey().Str()] += type->GetCount();
  std::vector<std::pair<std::wstring, long long>> sorted(counts.begin(), counts.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second)
      return a.second > b.second;
    // Equal counts fall back to the case-blind comparison; keys that differ only in case compare
    // equal and keep the map's order.
    return CompareNoCase(a.first, b.first) < 0;
  });
  return sorted;
}

std::vector<std::pair<std::string, long long>>
Utf8DocumentTypesByCount(const DocumentTypeInfoCollection& types) {
  std::vector<std::pair<std::string, long long>> merged;
  std::map<std::string, size_t> places;
  for (const auto& type : DocumentTypesByCount(types)) {
    std::string key = ToUtf8(type.first);
    const auto place = places.find(key);
    if (place != places.end()) {
      // A later type whose UTF-8 text matches an earlier one adds its count to that earlier entry
      // instead of making a second row.
      merged[place->second].second += type.second;
      continue;
    }
    places.emplace(key, merged.size());
    merged.emplace_back(std::move(key), type.second);
  }
  return merged;
}
