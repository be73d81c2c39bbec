#pragma once
// The program's name and version as fleet servers see them: the User-Agent of every report sent,
// and the client the GLPI document names.

#include <string>

// "DataProvider-Inventory_v<version>".
std::string FleetClientName();
