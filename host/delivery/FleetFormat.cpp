/*
 * Maps the two formats to lower-case names and titles and back. FormatFromName lowers the input
 * byte by byte and compares it with each FormatName, so "OCS" and "Ocs" both give Ocs. On false,
 * format is left untouched.
 */
#include "host/delivery/FleetFormat.h"

#include <algorithm>
#include <cctype>

const char* FormatName(FleetFormat format) { return format == FleetFormat::Ocs ? "ocs" : "glpi"; }

const char* FormatTitle(FleetFormat format) { return format == FleetFormat::Ocs ? "OCS" : "GLPI"; }

bool FormatFromName(const std::string& name, FleetFormat& format) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (FleetFormat candidate : {FleetFormat::Ocs, FleetFormat::Glpi}) {
    if (lower == FormatName(candidate)) {
      format = candidate;
      return true;
    }
  }
  return false;
}
