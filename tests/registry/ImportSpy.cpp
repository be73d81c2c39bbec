/*
 * Swaps one entry of a module's import address table for a replacement, and restores that entry
 * when the spy is destroyed. The constructor resolves the real function with GetProcAddress. It
 * then walks the importer's import descriptors to find the slot holding that address and writes
 * the replacement there. The destructor writes the original back into the same slot. The
 * replacement calls Enter on each call, which counts the call and runs before; a guard keeps calls
 * made from inside before from being counted or acted upon.
 */
#include "ImportSpy.h"

#include <windows.h>

#include <stdexcept>
#include <string>

namespace RegistryTests {

namespace {

// The import-table entry of a module (null: this program) that holds the address target.
void** FindSlot(const wchar_t* importer, void* target) {
  auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(importer));
  if (!base)
    return nullptr;
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0)
    return nullptr;
  for (auto* module = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       module->Name != 0; ++module) {
    // FirstThunk leads to the module's resolved addresses, and each module's list ends at a null
    // entry, so the inner loop stops there.
    for (auto* entry = reinterpret_cast<void**>(base + module->FirstThunk); *entry; ++entry) {
      if (*entry == target)
        return entry;
    }
  }
  return nullptr;
}

void Write(void** slot, void* address) {
  DWORD protection = 0;
  // The slot's old protection is saved by the first call so the second call can put it back after
  // the write.
  VirtualProtect(slot, sizeof(*slot), PAGE_READWRITE, &protection);
  *slot = address;
  VirtualProtect(slot, sizeof(*slot), protection, &protection);
}

} // namespace

ImportSpy::ImportSpy(const wchar_t* module, const char* function, void* replacement,
                     const wchar_t* importer) {
  original = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(module), function));
  slot = original ? FindSlot(importer, original) : nullptr;
  if (!slot)
    throw std::runtime_error(std::string("ImportSpy: the module does not import ") + function);
  Write(slot, replacement);
}

ImportSpy::~ImportSpy() { Write(slot, original); }

void ImportSpy::Enter() {
  if (inside)
    return;
  ++calls;
  if (!before)
    return;
  // Leave clears inside on any exit from Enter, including when before throws, so later calls are
  // counted again.
  struct Leave {
    bool& inside;
    ~Leave() { inside = false; }
  } leave{inside};
  inside = true;
  before(calls);
}

} // namespace RegistryTests
