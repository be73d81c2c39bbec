#pragma once
// The readable report: one section per collected inventory, in aligned columns.

#include <string>

class Inventory;

std::string TextReport(const Inventory& inventory);
