#pragma once
// The JSON report: one document (UTF-8, ending in a line feed) with a key per collected section:
// identity, machine, firmware, monitors, devices, network, storage, applications, recentDocuments,
// userDocuments. Facts that could not be read are null; so is the machine when the provider had
// none.

#include <string>

class Inventory;

std::string JsonReport(const Inventory& inventory);
