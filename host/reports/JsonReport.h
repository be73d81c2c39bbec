#pragma once
// The JSON report: one document (UTF-8, ending in a line feed) with a key per collected section:
// machine, monitors (and after it monitorDevices, the section's second key), devices,
// applications, recentDocuments, userDocuments. Numbers the provider could not read are null; so
// is the machine when the provider had none, and so is every fact that could not be read.

#include <string>

class Inventory;

std::string JsonReport(const Inventory& inventory);
