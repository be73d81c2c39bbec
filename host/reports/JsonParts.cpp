/*
 * Turns the machine's language settings and its document counts into JSON objects that both
 * reports write the same way.
 */
#include "host/reports/JsonParts.h"

#include "host/reports/Ordering.h"
#include "model/DocumentTypeInfo.h"
#include "model/MachineParts.h"

nlohmann::ordered_json LanguagesJson(const LanguageInfo& languages) {
  return {{"systemDefault", languages.SystemDefault()},
          {"systemDefaultUI", languages.SystemDefaultUI()},
          {"userDefault", languages.UserDefault()},
          {"userDefaultUI", languages.UserDefaultUI()}};
}

nlohmann::ordered_json DocumentCountsJson(const DocumentTypeInfoCollection& documents) {
  nlohmann::ordered_json counts = nlohmann::ordered_json::object();
  // ordered_json keeps the keys in the order Utf8DocumentTypesByCount returns them, and a repeated
  // type would overwrite its earlier count.
  for (const auto& [type, count] : Utf8DocumentTypesByCount(documents))
    counts[type] = count;
  return counts;
}
