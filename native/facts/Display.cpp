#include "native/facts/Display.h"

namespace Tavrin {
namespace Native {

DisplayTable DisplayTable::Real() {
  DisplayTable table;
  TAVRIN_REAL_CALL(table, EnumDisplayDevicesW);
  TAVRIN_REAL_CALL(table, EnumDisplaySettingsExW);
  return table;
}

} // namespace Native
} // namespace Tavrin
