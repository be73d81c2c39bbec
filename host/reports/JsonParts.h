#pragma once
// What the JSON report and the GLPI document write alike: the parts of their own facts that both
// carry the same way.

#include <nlohmann/json.hpp>

class DocumentTypeInfoCollection;
class LanguageInfo;

// {"systemDefault": 1033, "systemDefaultUI": ..., "userDefault": ..., "userDefaultUI": ...}.
nlohmann::ordered_json LanguagesJson(const LanguageInfo& languages);

// {"type": count, ...}, most documents first (Utf8DocumentTypesByCount).
nlohmann::ordered_json DocumentCountsJson(const DocumentTypeInfoCollection& documents);
