/*
 * Builds the display table of the real imports, one field per call.
 */
#include "provider/Display.h"

DisplayTable DisplayTable::Real() {
  DisplayTable table;
  TAVRIN_REAL_CALL(table, EnumDisplayDevicesW);
  TAVRIN_REAL_CALL(table, EnumDisplaySettingsExW);
  return table;
}
