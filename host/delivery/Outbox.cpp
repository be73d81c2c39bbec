/*
 * Keeps report bodies in a folder and gives them back to later runs. Keep makes the folder when it
 * is missing (Create, which gives the private folder its own security), writes the body under a
 * ".partial" name made from the clock and the process id, flushes it and renames it to its kept
 * name. List sorts the folder's entries by what ReadOutboxFileName makes of their names. Claim
 * opens one kept name unshared for reading and deletion and reads it into a KeptReport, whose
 * Remove deletes the file through that same handle. Failures go through Fail, which throws the
 * Windows error as an HRESULT together with a text.
 */
#include "host/delivery/Outbox.h"

#include "host/delivery/OutboxName.h"
#include "native/core/Exception.h"
#include "native/text/Utf8.h"

#include <windows.h>

#include <knownfolders.h>
#include <sddl.h>
#include <shlobj.h>

#include <algorithm>

using Tavrin::Native::Exception;
using Tavrin::Native::NFileHandle;
using Tavrin::Native::NFindHandle;
using Tavrin::Native::NLocalMemory;

namespace {

// The Windows error goes into the exception both as an HRESULT and in the text: error 5 ends the
// message with "(Windows error 5)".
[[noreturn]] void Fail(unsigned long error, const std::wstring& text) {
  throw Exception(static_cast<long>(HRESULT_FROM_WIN32(error)),
                  (text + L" (Windows error " + std::to_wstring(error) + L")").c_str());
}

[[noreturn]] void FailLastError(const std::wstring& text) { Fail(GetLastError(), text); }

// Folders that hold the machine's reports: SYSTEM and the administrators alone, inherited below.
const wchar_t* const PrivateFolderSecurity = L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)";

// A path whose attributes cannot be read counts as no folder, as does a file.
bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Where the path's first folder begins after its root: "C:\" or "\\server\share\".
std::size_t RootLength(const std::wstring& path) {
  // For "\\srv\shr\out", server is the backslash at 5 and share the one at 9, so the root is
  // "\\srv\shr\" (10 characters); a UNC path with no backslash after the share is all root.
  if (path.size() >= 3 && path[1] == L':')
    return 3;
  if (path.compare(0, 2, L"\\\\") == 0) {
    const std::size_t server = path.find(L'\\', 2);
    const std::size_t share = server == std::wstring::npos ? server : path.find(L'\\', server + 1);
    return share == std::wstring::npos ? path.size() : share + 1;
  }
  // A relative path has no root: 0.
  return 0;
}

void WriteWhole(HANDLE file, const std::string& bytes, const std::wstring& path) {
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // Written in chunks of at most 1 MiB, which also keeps each count within a DWORD for bodies
    // larger than 4 GiB.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(left, 1u << 20));
    DWORD written = 0;
    if (!WriteFile(file, next, chunk, &written, nullptr))
      FailLastError(L"the report could not be written to " + path);
    // A write that succeeds with nothing written would loop forever, so it is failed as a write
    // fault.
    if (written == 0)
      Fail(ERROR_WRITE_FAULT, L"the report could not be written to " + path);
    next += written;
    left -= written;
  }
  // Flushed so that the rename in Keep names a file whose bytes are already on disk.
  if (!FlushFileBuffers(file))
    FailLastError(L"the report could not be written to " + path);
}

// The two halves of FILETIME are joined into one count of 100-nanosecond intervals, the stamp of
// the names.
std::uint64_t Now() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  return (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

} // namespace

KeptReport::KeptReport(std::wstring path, FleetFormat format, std::string body, NFileHandle file)
    : path(std::move(path)), format(format), body(std::move(body)), file(std::move(file)) {}

// Deletion is marked on the claimed handle, which was opened with DELETE, so the file removed is
// the one that was read; it goes once Reset closes that handle.
void KeptReport::Remove() {
  FILE_DISPOSITION_INFO disposition = {};
  disposition.DeleteFile = TRUE;
  if (!SetFileInformationByHandle(file.Get(), FileDispositionInfo, &disposition, sizeof(disposition)))
    FailLastError(L"the delivered report " + path + L" could not be removed from the outbox");
  file.Reset();
}

Outbox::Outbox(std::wstring folder) : folder(std::move(folder)) {
  // Trailing backslashes are cut, but never into the root: "C:\Out\\" becomes "C:\Out", while
  // "C:\" stays as it is.
  while (this->folder.size() > RootLength(this->folder) && this->folder.back() == L'\\')
    this->folder.pop_back();
}

// MachineDefault builds both paths without a trailing backslash, so nothing is cut here;
// privateFolder must match one prefix of folder exactly for Create to secure it.
Outbox::Outbox(std::wstring folder, std::wstring privateFolder)
    : folder(std::move(folder)), privateFolder(std::move(privateFolder)) {}

Outbox Outbox::MachineDefault() {
  wchar_t* programData = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_ProgramData, 0, nullptr, &programData);
  const NLocalMemory owner(programData); // CoTaskMemFree and LocalFree free the same heap here
  if (FAILED(result) || !programData)
    throw Exception(result, L"the machine's program-data folder cannot be found (SHGetKnownFolderPath)");
  std::wstring root = programData;
  // The trailing backslash is cut so that the joins below put exactly one backslash between parts.
  if (!root.empty() && root.back() == L'\\')
    root.pop_back();
  return Outbox(root + L"\\Tavrin\\Inventory\\Outbox", root + L"\\Tavrin");
}

// Walks the path from its root one backslash at a time, making each missing folder in turn:
// C:\ProgramData\Tavrin\Inventory\Outbox tries C:\ProgramData, then ...\Tavrin, ...\Inventory and
// ...\Outbox.
void Outbox::Create() const {
  if (IsFolder(folder))
    return;
  NLocalMemory security;
  for (std::size_t end = RootLength(folder); end <= folder.size(); ++end) {
    // end stops at each backslash and once at the path's end, so the last part tried is the folder
    // itself.
    if (end < folder.size() && folder[end] != L'\\')
      continue;
    const std::wstring part = folder.substr(0, end);
    if (part.size() <= RootLength(folder) || IsFolder(part))
      continue;
    SECURITY_ATTRIBUTES attributes = {sizeof(attributes), nullptr, FALSE};
    // Only the private folder gets this descriptor; the others are made with default security, and
    // those below the private folder inherit its inheritable entries.
    if (part == privateFolder) {
      void* descriptor = nullptr;
      if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(PrivateFolderSecurity, SDDL_REVISION_1,
                                                                &descriptor, nullptr))
        FailLastError(L"the outbox " + folder + L" cannot be made");
      // security owns the descriptor until Create returns, which keeps it alive for
      // CreateDirectoryW below.
      security.Reset(descriptor);
      attributes.lpSecurityDescriptor = descriptor;
    }
    // A folder made by another run between the check and this call is taken as made.
    if (!CreateDirectoryW(part.c_str(), &attributes) && GetLastError() != ERROR_ALREADY_EXISTS)
      FailLastError(L"the outbox " + folder + L" cannot be made");
  }
  // A file of the folder's name also gives ERROR_ALREADY_EXISTS above, so this last check is what
  // refuses it.
  if (!IsFolder(folder))
    Fail(ERROR_DIRECTORY, L"the outbox " + folder + L" is no folder");
}

std::wstring Outbox::Keep(FleetFormat format, const std::string& body) const {
  Create();
  // The stamp comes from the clock and the process from this run, so two runs at once collide only
  // when both match.
  OutboxName name{Now(), GetCurrentProcessId(), format};
  // A name taken (the clock went back, or a process id came again) moves the stamp on.
  for (int attempt = 0; attempt < 100; ++attempt, ++name.stamp) {
    const std::wstring partial = folder + L"\\" + PartialFileName(name);
    std::wstring kept = folder + L"\\" + OutboxFileName(name);
    // CREATE_NEW never opens a file that is already there, so a partial name in use is passed over
    // rather than overwritten; sharing 0 keeps other runs out while it is written.
    NFileHandle file(
        CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      if (GetLastError() == ERROR_FILE_EXISTS)
        continue;
      FailLastError(L"the report could not be kept in " + folder);
    }
    try {
      WriteWhole(file.Get(), body, partial);
    } catch (...) {
      // Closed first, since a file held open without delete sharing could not be deleted.
      file.Reset();
      DeleteFileW(partial.c_str());
      throw;
    }
    file.Reset();
    // Without MOVEFILE_REPLACE_EXISTING the rename refuses a kept name that is taken;
    // MOVEFILE_WRITE_THROUGH returns only once the rename is on disk.
    if (MoveFileExW(partial.c_str(), kept.c_str(), MOVEFILE_WRITE_THROUGH))
      return kept;
    const DWORD error = GetLastError();
    DeleteFileW(partial.c_str());
    // A kept name already taken drops this partial file and tries the next stamp; any other error
    // is thrown.
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
      Fail(error, L"the report could not be kept in " + folder);
  }
  // Reached only when 100 stamps in a row were all taken.
  Fail(ERROR_FILE_EXISTS, L"the report could not be kept in " + folder + L": no free name");
}

Outbox::Listing Outbox::List(FleetFormat format) const {
  Listing listing;
  WIN32_FIND_DATAW entry;
  const std::wstring pattern = folder + L"\\*";
  NFindHandle find(
      FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0));
  if (!find) {
    const DWORD error = GetLastError();
    // A folder that is missing lists empty, as it is before Keep first makes it.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
      return listing;
    Fail(error, L"the outbox " + folder + L" cannot be listed");
  }
  do {
    const std::wstring fileName = entry.cFileName;
    if (fileName == L"." || fileName == L"..")
      continue;
    OutboxName name;
    const bool plainFile =
        !(entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT));
    const OutboxEntry kind = plainFile ? ReadOutboxFileName(fileName, name) : OutboxEntry::Foreign;
    if (kind == OutboxEntry::Foreign)
      listing.foreign.push_back(fileName);
    else if (kind == OutboxEntry::Partial)
      listing.partial.push_back(fileName);
    else if (name.format == format)
      listing.kept.push_back(fileName);
    else
      listing.otherFormat.push_back(fileName);
  } while (FindNextFileW(find.Get(), &entry));
  const DWORD error = GetLastError();
  // Any end other than ERROR_NO_MORE_FILES means the listing stopped early; it is thrown rather
  // than taken as complete.
  if (error != ERROR_NO_MORE_FILES)
    Fail(error, L"the outbox " + folder + L" cannot be listed");
  // The names sort as their stamps do: oldest first.
  std::sort(listing.kept.begin(), listing.kept.end());
  return listing;
}

std::unique_ptr<KeptReport> Outbox::Claim(const std::wstring& fileName, FleetFormat format) const {
  const std::wstring path = folder + L"\\" + fileName;
  // Shared with no one: a second run cannot open it until this one has removed it or let it go.
  NFileHandle file(CreateFileW(path.c_str(), GENERIC_READ | DELETE, 0, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  // A sharing violation is another run's claim or write, and a missing file a report removed since
  // List: both give null for the caller to pass over.
  if (!file) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_FILE_NOT_FOUND)
      return nullptr;
    Fail(error, L"the kept report " + path + L" cannot be opened");
  }
  BY_HANDLE_FILE_INFORMATION information;
  if (!GetFileInformationByHandle(file.Get(), &information))
    FailLastError(L"the kept report " + path + L" cannot be read");
  // FILE_FLAG_OPEN_REPARSE_POINT opened a link itself rather than its target, so a link put in
  // place after List is caught here and never read through.
  if (information.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))
    Fail(ERROR_BAD_FILE_TYPE, L"the kept report " + path + L" is no plain file; it is left alone");
  // A size above 4 GiB (high part set) or above MaxKeptReportSize is refused before any memory is
  // taken for it.
  if (information.nFileSizeHigh != 0 || information.nFileSizeLow > MaxKeptReportSize)
    Fail(ERROR_FILE_TOO_LARGE, L"the kept report " + path + L" is larger than any report; it is left alone");
  std::string body(information.nFileSizeLow, '\0');
  DWORD total = 0;
  while (total < information.nFileSizeLow) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), &body[total], information.nFileSizeLow - total, &read, nullptr))
      FailLastError(L"the kept report " + path + L" cannot be read");
    // A file that shrank while being read ends the loop early; the body keeps what was read.
    if (read == 0)
      break;
    total += read;
  }
  body.resize(total);
  // The handle moves into the report, so the claim lasts until Remove or until the KeptReport is
  // destroyed.
  return std::make_unique<KeptReport>(path, format, std::move(body), std::move(file));
}
