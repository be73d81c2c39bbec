#pragma once
// The Configuration Manager calls of NCfgMgr, behind one table: Wine has no device tree (it fails
// the tree walks, fakes success for some calls and crashes in others), so tests swap in a
// scripted tree with a ScopedCallOverride<ConfigManagerTable>. Every entry starts as the real
// import of SETUPAPI.dll.
//
// To add a call, add an entry named after the platform function and assign it by name in
// ConfigManagerTable::Real().

#include "native/core/CallTable.h"

#include <windows.h>

#include <cfgmgr32.h>

namespace Tavrin {
namespace Native {

struct ConfigManagerTable {
  // The real imports.
  static ConfigManagerTable Real();

  // The tree.
  decltype(&::CM_Locate_DevNodeW) CM_Locate_DevNodeW = nullptr;
  decltype(&::CM_Create_DevNodeW) CM_Create_DevNodeW = nullptr;
  decltype(&::CM_Get_Parent) CM_Get_Parent = nullptr;
  decltype(&::CM_Get_Child) CM_Get_Child = nullptr;
  decltype(&::CM_Get_Sibling) CM_Get_Sibling = nullptr;
  decltype(&::CM_Reenumerate_DevNode) CM_Reenumerate_DevNode = nullptr;
  decltype(&::CM_Remove_SubTree) CM_Remove_SubTree = nullptr;
  decltype(&::CM_Move_DevNode) CM_Move_DevNode = nullptr;
  decltype(&::CM_Query_Remove_SubTree) CM_Query_Remove_SubTree = nullptr;

  // A node's id, status, properties and keys.
  decltype(&::CM_Get_Device_ID_Size) CM_Get_Device_ID_Size = nullptr;
  decltype(&::CM_Get_Device_IDW) CM_Get_Device_IDW = nullptr;
  decltype(&::CM_Get_DevNode_Status) CM_Get_DevNode_Status = nullptr;
  decltype(&::CM_Get_DevNode_Registry_PropertyW) CM_Get_DevNode_Registry_PropertyW = nullptr;
  decltype(&::CM_Set_DevNode_Registry_PropertyW) CM_Set_DevNode_Registry_PropertyW = nullptr;
  decltype(&::CM_Open_DevNode_Key) CM_Open_DevNode_Key = nullptr;
  decltype(&::CM_Open_Class_KeyW) CM_Open_Class_KeyW = nullptr;
};

// The table in use; read-only.
inline const ConfigManagerTable& ConfigManager() { return CallTable<ConfigManagerTable>::Calls(); }

} // namespace Native
} // namespace Tavrin
