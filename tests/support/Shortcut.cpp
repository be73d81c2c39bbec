/*
 * Writes shortcut files in two ways. WriteShortcut builds the file through the shell's link object
 * over COM, so a ComApartment must be alive on the calling thread. WriteCraftedShortcut assembles
 * the binary layout byte by byte and writes it with plain file calls. Both throw
 * std::runtime_error on failure and replace any existing file.
 */
#include "Shortcut.h"

#include "native/core/NComPtr.h"

#include <windows.h>

#include <objbase.h>
#include <shlobj.h>

#include <stdexcept>
#include <string>

using Tavrin::Native::NComPtr;

namespace TestSupport {

// S_FALSE, which means the thread already had an apartment, also counts as success and still needs
// its CoUninitialize; a failure such as a different apartment model leaves nothing to undo.
ComApartment::ComApartment() : initialised(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}

ComApartment::~ComApartment() {
  if (initialised)
    CoUninitialize();
}

void WriteShortcut(const std::wstring& linkPath, const std::wstring& target) {
  NComPtr<IShellLinkW> link;
  NComPtr<IPersistFile> file;
  HRESULT result =
      CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.PutVoid());
  // Each step runs only while all earlier ones succeeded, so result keeps the first failure, and
  // that alone decides the throw.
  if (SUCCEEDED(result))
    result = link->SetPath(target.c_str());
  if (SUCCEEDED(result))
    result = link->QueryInterface(IID_IPersistFile, file.PutVoid());
  if (SUCCEEDED(result))
    result = file->Save(linkPath.c_str(), TRUE);
  if (FAILED(result))
    throw std::runtime_error("cannot write the shortcut");
}

namespace {
// Little-endian: 0x4C is appended as 4C 00 00 00.
void Put32(std::string& bytes, unsigned value) {
  for (int i = 0; i < 4; ++i)
    bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}
} // namespace

void WriteCraftedShortcut(const std::wstring& linkPath, const std::string& target) {
  const unsigned HasLinkInfo = 0x2, IsUnicode = 0x80, VolumeIdAndLocalBasePath = 0x1;
  std::string bytes;
  // The 76-byte header: its size, the shell link class, flags, attributes, three times, size,
  // icon, show command, hot key and reserved fields.
  Put32(bytes, 0x4C);
  const unsigned char shellLink[16] = {0x01, 0x14, 0x02, 0, 0, 0, 0, 0, 0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  bytes.append(reinterpret_cast<const char*>(shellLink), sizeof(shellLink));
  // Together with the 4-byte size and 16-byte class, these fields add up to the 76 bytes that the
  // first field states; the hot key and the first reserved field are the 4 zero bytes.
  Put32(bytes, HasLinkInfo | IsUnicode);
  Put32(bytes, FILE_ATTRIBUTE_ARCHIVE);
  bytes.append(24, '\0');
  Put32(bytes, 0);
  Put32(bytes, 0);
  Put32(bytes, SW_SHOWNORMAL);
  bytes.append(4, '\0');
  Put32(bytes, 0);
  Put32(bytes, 0);
  // The link information: a fixed volume without a label, the local path, an empty suffix.
  std::string volume;
  // The block's own length, 17: four 4-byte fields plus the empty label's terminator, which the
  // 0x10 label offset below points at.
  Put32(volume, 0x11);
  Put32(volume, DRIVE_FIXED);
  Put32(volume, 0x1234);
  Put32(volume, 0x10);
  volume += '\0';
  // Seven 4-byte fields make 28 bytes. For the target C:\a, pathOffset is 28 + 17 = 45 and
  // suffixOffset is 45 + 4 + 1 = 50. The size written first is 51, which ends after the suffix's
  // single terminator.
  const unsigned headerSize = 0x1C;
  const unsigned pathOffset = headerSize + static_cast<unsigned>(volume.size());
  const unsigned suffixOffset = pathOffset + static_cast<unsigned>(target.size()) + 1;
  Put32(bytes, suffixOffset + 1);
  Put32(bytes, headerSize);
  Put32(bytes, VolumeIdAndLocalBasePath);
  Put32(bytes, headerSize);
  Put32(bytes, pathOffset);
  Put32(bytes, 0);
  Put32(bytes, suffixOffset);
  bytes += volume;
  bytes += target;
  bytes += '\0';
  bytes += '\0';
  Put32(bytes, 0); // no extra data blocks

  HANDLE file = CreateFileW(linkPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  const bool ok = file != INVALID_HANDLE_VALUE &&
                  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
  if (file != INVALID_HANDLE_VALUE)
    CloseHandle(file);
  if (!ok)
    throw std::runtime_error("WriteCraftedShortcut: the file could not be written");
}

} // namespace TestSupport
