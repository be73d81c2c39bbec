/*
 * Reads the Linux host's files and folders by turning a Unix path into a Z: drive path and using
 * the Win32 file calls on it. A path that cannot be opened gives empty text or no names instead of
 * an error.
 */
#include "UnixHost.h"

#include "native/core/NUniqueHandle.h"

#include <windows.h>

#include <sstream>

using Tavrin::Native::NFileHandle;
using Tavrin::Native::NFindHandle;

namespace FactsTests {

namespace {

// Maps "/proc/cpuinfo" to L"Z:\proc\cpuinfo"; each byte is widened through unsigned char, so 0xE9
// becomes U+00E9, not a negative value.
std::wstring DrivePath(const std::string& unixPath) {
  std::wstring path = L"Z:";
  for (char c : unixPath)
    path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
  return path;
}

} // namespace

std::string UnixFileText(const std::string& unixPath) {
  const NFileHandle file(CreateFileW(DrivePath(unixPath).c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr));
  std::string text;
  if (!file)
    return text;
  char buffer[4096];
  DWORD read = 0;
  // Stops when ReadFile fails or reports 0 bytes; a failure part way keeps the text read so far.
  while (ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr) && read > 0)
    text.append(buffer, read);
  return text;
}

std::string UnixFileLine(const std::string& unixPath) {
  const std::vector<std::string> lines = Lines(UnixFileText(unixPath));
  return lines.empty() ? std::string() : lines.front();
}

std::vector<std::string> UnixFolderNames(const std::string& unixPath) {
  std::vector<std::string> names;
  WIN32_FIND_DATAW data;
  const NFindHandle find(FindFirstFileW((DrivePath(unixPath) + L"\\*").c_str(), &data));
  if (!find)
    return names;
  do {
    const std::wstring name = data.cFileName;
    if (name != L"." && name != L"..")
      names.emplace_back(name.begin(), name.end()); // Unix interface names are ASCII
  } while (FindNextFileW(find.Get(), &data));
  return names;
}

// std::getline splits at '\n', and the '\r' of a CRLF line is dropped; "a\n\nb\n" gives "a", ""
// and "b", with no empty line after the last line end.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

} // namespace FactsTests
