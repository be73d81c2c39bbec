/*
 * Joins the name and the build's INVENTORY_VERSION at compile time.
 */
#include "host/reports/ClientName.h"

#ifndef INVENTORY_VERSION
#error INVENTORY_VERSION must name the product version
#endif

std::string FleetClientName() { return "DataProvider-Inventory_v" INVENTORY_VERSION; }
