#pragma once
// The GLPI native inventory: the JSON document (UTF-8, ending in a line feed) a GLPI server reads,
// made from the snapshot under the machine's device id. Each fact goes to the field GLPI's
// inventory format has for it, in the unit that field names (memory and sizes in MB, speeds in
// MHz, dates "YYYY-MM-DD", moments "YYYY-MM-DD HH:MM:SS" in UTC); a fact that was not collected or
// could not be read leaves its field out, and a list with nothing in it is left out. What the
// format has no place for (failed sections, the PC type, the languages, devices of other classes,
// the document counts) is under content's key "dataprovider". "partial" says whether the run left
// sections out.

#include <string>

class Inventory;

std::string GlpiReport(const Inventory& inventory, const std::string& deviceId);
