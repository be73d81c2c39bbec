/*
 * Builds the table of real Configuration Manager imports with one TAVRIN_REAL_CALL per entry of
 * ConfigManagerTable. An entry left out of Real() keeps its nullptr default, so each new table
 * member needs its own line here before callers reach it through ConfigManager().
 */
#include "native/hardware/ConfigManager.h"

namespace Tavrin {
namespace Native {

ConfigManagerTable ConfigManagerTable::Real() {
  ConfigManagerTable table;
  TAVRIN_REAL_CALL(table, CM_Locate_DevNodeW);
  TAVRIN_REAL_CALL(table, CM_Create_DevNodeW);
  TAVRIN_REAL_CALL(table, CM_Get_Parent);
  TAVRIN_REAL_CALL(table, CM_Get_Child);
  TAVRIN_REAL_CALL(table, CM_Get_Sibling);
  TAVRIN_REAL_CALL(table, CM_Reenumerate_DevNode);
  TAVRIN_REAL_CALL(table, CM_Remove_SubTree);
  TAVRIN_REAL_CALL(table, CM_Move_DevNode);
  TAVRIN_REAL_CALL(table, CM_Query_Remove_SubTree);

  TAVRIN_REAL_CALL(table, CM_Get_Device_ID_Size);
  TAVRIN_REAL_CALL(table, CM_Get_Device_IDW);
  TAVRIN_REAL_CALL(table, CM_Get_DevNode_Status);
  TAVRIN_REAL_CALL(table, CM_Get_DevNode_Registry_PropertyW);
  TAVRIN_REAL_CALL(table, CM_Set_DevNode_Registry_PropertyW);
  TAVRIN_REAL_CALL(table, CM_Open_DevNode_Key);
  TAVRIN_REAL_CALL(table, CM_Open_Class_KeyW);
  return table;
}

} // namespace Native
} // namespace Tavrin
