/*
 * Builds the battery table of the real imports, one field per call.
 */
#include "provider/Batteries.h"

BatteryTable BatteryTable::Real() {
  BatteryTable table;
  TAVRIN_REAL_CALL(table, CreateFileW);
  TAVRIN_REAL_CALL(table, DeviceIoControl);
  TAVRIN_REAL_CALL(table, CloseHandle);
  return table;
}
