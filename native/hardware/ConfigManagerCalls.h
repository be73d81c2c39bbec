#pragma once
// The Configuration Manager calls of NCfgMgr, behind one table: Wine has no device tree (it fails
// the tree walks, fakes success for some calls and crashes in others), so tests swap in a
// scripted tree. Every entry starts as the real import of SETUPAPI.dll.

#include <windows.h>

#include <cfgmgr32.h>

namespace Tavrin {
namespace Native {

struct ConfigManagerFunctions {
  CONFIGRET(WINAPI* LocateDevNode)(PDEVINST node, DEVINSTID_W deviceId, ULONG flags);
  CONFIGRET(WINAPI* CreateDevNode)(PDEVINST node, DEVINSTID_W deviceId, DEVINST parent, ULONG flags);
  CONFIGRET(WINAPI* GetParent)(PDEVINST result, DEVINST node, ULONG flags);
  CONFIGRET(WINAPI* GetChild)(PDEVINST result, DEVINST node, ULONG flags);
  CONFIGRET(WINAPI* GetSibling)(PDEVINST result, DEVINST node, ULONG flags);
  CONFIGRET(WINAPI* ReenumerateDevNode)(DEVINST node, ULONG flags);
  CONFIGRET(WINAPI* RemoveSubTree)(DEVINST node, ULONG flags);
  CONFIGRET(WINAPI* MoveDevNode)(DEVINST from, DEVINST to, ULONG flags);
  CONFIGRET(WINAPI* QueryRemoveSubTree)(DEVINST node, ULONG flags);
  CONFIGRET(WINAPI* GetDeviceIdSize)(PULONG length, DEVINST node, ULONG flags);
  CONFIGRET(WINAPI* GetDeviceId)(DEVINST node, PWCHAR buffer, ULONG bufferLength, ULONG flags);
  CONFIGRET(WINAPI* GetDevNodeStatus)(PULONG status, PULONG problem, DEVINST node, ULONG flags);
  CONFIGRET(WINAPI* GetDevNodeRegistryProperty)
  (DEVINST node, ULONG property, PULONG type, PVOID buffer, PULONG length, ULONG flags);
  CONFIGRET(WINAPI* SetDevNodeRegistryProperty)
  (DEVINST node, ULONG property, PCVOID buffer, ULONG length, ULONG flags);
  CONFIGRET(WINAPI* OpenDevNodeKey)
  (DEVINST node, REGSAM access, ULONG hardwareProfile, REGDISPOSITION disposition, PHKEY key, ULONG flags);
  CONFIGRET(WINAPI* OpenClassKey)
  (LPGUID classGuid, LPCWSTR className, REGSAM access, REGDISPOSITION disposition, PHKEY key, ULONG flags);
};

// The table in use.
ConfigManagerFunctions& ConfigManagerCalls();

} // namespace Native
} // namespace Tavrin
