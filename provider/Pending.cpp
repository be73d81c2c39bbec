/*
 * Gives DataProvider's collectors bodies that leave their collections untouched and return an
 * empty result (zero, a null pointer or empty text), and defines the uninstall key path the
 * provider reads.
 */
#include "provider/DataProvider.h"

// Collectors whose implementation lands with their own change.
void DataProvider::CollectUserDocumentsInfo(DocumentTypeInfoCollection&) {}
void DataProvider::CollectUserDocumentsInfo(DocumentTypeInfoCollection&, CString) {}
void DataProvider::CollectRecentDocumentsInfo(DocumentTypeInfoCollection&) {}
void DataProvider::CollectApplications(ApplicationInfoCollection&) {}
void DataProvider::CollectApplicationsInHKEY(HKEY__*, ApplicationInfoCollection&) {}
MachineInfo* DataProvider::CollectMachineInfo() { return nullptr; }
unsigned long DataProvider::FetchCpuInfoFromRegistry(CpuRegistryInfoCollection*) { return 0; }
unsigned long DataProvider::FetchCpuInfoFromSystem(_CpuSystemInfo*) { return 0; }
CString DataProvider::GetLinkTargetPath(const wchar_t*) { return CString(); }
// The trailing backslash lets a subkey name be appended directly, which is the form
// UninstallReader's key path asks for.
const CString DataProvider::UninstallSoftwareKeyPath = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
