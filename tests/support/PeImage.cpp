/*
 * Loads a whole file into memory and reads its 32-bit PE headers to list exports and imports
 * without loading the module. Headers validates the signatures at each call. At maps a relative
 * virtual address to a file offset through the section table. Both table walks follow every
 * address through At, so an address outside every section ends a walk or skips an entry.
 */
#include "PeImage.h"

#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

using Tavrin::Native::NFileHandle;

namespace TestSupport {

namespace {
// Null unless the DOS header fits, e_lfanew is positive with the whole 32-bit NT headers inside
// the file, and both signatures and the 32-bit magic match; a 64-bit image fails the magic check.
const IMAGE_NT_HEADERS32* Headers(const std::vector<char>& bytes) {
  if (bytes.size() < sizeof(IMAGE_DOS_HEADER))
    return nullptr;
  auto dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(bytes.data());
  if (dos->e_magic != IMAGE_DOS_SIGNATURE || dos->e_lfanew <= 0 ||
      static_cast<size_t>(dos->e_lfanew) + sizeof(IMAGE_NT_HEADERS32) > bytes.size())
    return nullptr;
  auto nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(bytes.data() + dos->e_lfanew);
  return nt->Signature == IMAGE_NT_SIGNATURE && nt->OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC
             ? nt
             : nullptr;
}
} // namespace

PeImage::PeImage(const std::wstring& path) {
  const NFileHandle file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file)
    throw std::runtime_error("cannot open the image");
  const DWORD size = GetFileSize(file.Get(), nullptr);
  bytes.resize(size);
  DWORD read = 0;
  const BOOL ok = ReadFile(file.Get(), bytes.data(), size, &read, nullptr);
  // Rejecting a short read and bad headers here lets the other methods use Headers without a null
  // check.
  if (!ok || read != size || !Headers(bytes))
    throw std::runtime_error("not a 32-bit PE image");
}

const void* PeImage::At(unsigned rva) const {
  const IMAGE_NT_HEADERS32* nt = Headers(bytes);
  const IMAGE_SECTION_HEADER* section = IMAGE_FIRST_SECTION(nt);
  for (unsigned i = 0; i < nt->FileHeader.NumberOfSections; ++i, ++section) {
    // The bound is SizeOfRawData, so an address in a section's zero-filled tail beyond its file
    // data counts as outside.
    if (rva >= section->VirtualAddress && rva < section->VirtualAddress + section->SizeOfRawData) {
      const size_t offset = section->PointerToRawData + (rva - section->VirtualAddress);
      return offset < bytes.size() ? bytes.data() + offset : nullptr;
    }
  }
  return nullptr;
}

std::vector<std::string> PeImage::ExportNames() const {
  std::vector<std::string> names;
  const IMAGE_DATA_DIRECTORY& entry =
      Headers(bytes)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  auto directory =
      static_cast<const IMAGE_EXPORT_DIRECTORY*>(entry.Size ? At(entry.VirtualAddress) : nullptr);
  if (!directory)
    return names;
  auto nameRvas = static_cast<const DWORD*>(At(directory->AddressOfNames));
  for (DWORD i = 0; nameRvas && i < directory->NumberOfNames; ++i)
    if (auto name = static_cast<const char*>(At(nameRvas[i])))
      names.emplace_back(name);
  return names;
}

std::vector<PeImport> PeImage::Imports() const {
  std::vector<PeImport> imports;
  const IMAGE_DATA_DIRECTORY& entry =
      Headers(bytes)->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  auto descriptor =
      static_cast<const IMAGE_IMPORT_DESCRIPTOR*>(entry.Size ? At(entry.VirtualAddress) : nullptr);
  // The descriptor array ends at an entry whose Name is zero.
  for (; descriptor && descriptor->Name; ++descriptor) {
    auto module = static_cast<const char*>(At(descriptor->Name));
    // Prefers the lookup table OriginalFirstThunk; when that is zero, it reads FirstThunk, the
    // import address table.
    const DWORD first =
        descriptor->OriginalFirstThunk ? descriptor->OriginalFirstThunk : descriptor->FirstThunk;
    for (auto thunk = static_cast<const IMAGE_THUNK_DATA32*>(At(first)); thunk && thunk->u1.AddressOfData;
         ++thunk) {
      PeImport import;
      import.module = module ? module : "";
      // With the high bit set, the thunk imports by ordinal, its low 16 bits; otherwise it is the
      // address of a hint and a name, and one that maps nowhere leaves the name empty.
      if (IMAGE_SNAP_BY_ORDINAL32(thunk->u1.Ordinal))
        import.ordinal = IMAGE_ORDINAL32(thunk->u1.Ordinal);
      else if (auto byName = static_cast<const IMAGE_IMPORT_BY_NAME*>(At(thunk->u1.AddressOfData)))
        import.name = reinterpret_cast<const char*>(byName->Name);
      imports.push_back(import);
    }
  }
  return imports;
}

std::string Demangle(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                               std::free);
  // On failure the status is nonzero, and the input comes back unchanged; the buffer from
  // __cxa_demangle is released with free.
  return status == 0 && plain ? std::string(plain.get()) : name;
}

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  // find_last_of gives npos when there is no separator, and npos + 1 wraps to 0, giving an empty
  // folder.
  return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

} // namespace TestSupport
