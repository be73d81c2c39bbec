#pragma once
// The two formats a fleet server reads, and what goes with each: the name on the command line and
// in the registry, the content type of the request, and the file name ending of a kept report.

#include <string>

enum class FleetFormat { Ocs, Glpi };

// "ocs" or "glpi".
const char* FormatName(FleetFormat format);
// "OCS" or "GLPI", for messages.
const char* FormatTitle(FleetFormat format);
// The format of a name ("ocs", "glpi"; case is ignored); false for any other text.
bool FormatFromName(const std::string& name, FleetFormat& format);
