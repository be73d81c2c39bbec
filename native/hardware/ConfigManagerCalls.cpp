#include "native/hardware/ConfigManagerCalls.h"

namespace Tavrin {
namespace Native {

ConfigManagerFunctions& ConfigManagerCalls() {
  // Built once, on the first call, and shared by reference after that. The initializers fill
  // members in declaration order, and GetParent, GetChild and GetSibling share one type, so
  // swapping them still compiles.
  static ConfigManagerFunctions table = {
      CM_Locate_DevNodeW,
      CM_Create_DevNodeW,
      CM_Get_Parent,
      CM_Get_Child,
      CM_Get_Sibling,
      CM_Reenumerate_DevNode,
      CM_Remove_SubTree,
      CM_Move_DevNode,
      CM_Query_Remove_SubTree,
      CM_Get_Device_ID_Size,
      CM_Get_Device_IDW,
      CM_Get_DevNode_Status,
      CM_Get_DevNode_Registry_PropertyW,
      CM_Set_DevNode_Registry_PropertyW,
      CM_Open_DevNode_Key,
      CM_Open_Class_KeyW,
  };
  return table;
}

} // namespace Native
} // namespace Tavrin
