#include "native/system/NPath.h"

#include "native/core/Exception.h"

#include <windows.h>

#include <cwchar>

namespace Tavrin {
namespace Native {

namespace {

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

const wchar_t* TextOrEmpty(const wchar_t* text) { return text ? text : L""; }

struct Parts {
  std::wstring drive;
  std::wstring directory;
  std::wstring title;
  std::wstring extension;
};

// Where each component of a text begins, as _wsplitpath_s splits it: the drive is [0, directory),
// the directory [directory, title), the title [title, extension), the extension [extension, end).
struct Bounds {
  std::size_t directory = 0;
  std::size_t title = 0;
  std::size_t extension = 0;
  std::size_t end = 0;
};

Bounds Locate(const std::wstring& text) {
  Bounds bounds;
  bounds.end = text.size();
  // Any character followed by a colon is a drive.
  bounds.directory = text.size() >= 2 && text[1] == L':' ? 2 : 0;
  bounds.title = bounds.directory;
  for (std::size_t i = bounds.directory; i < bounds.end; ++i)
    if (IsSeparator(text[i]))
      bounds.title = i + 1;
  bounds.extension = bounds.end;
  for (std::size_t i = bounds.title; i < bounds.end; ++i)
    if (text[i] == L'.')
      bounds.extension = i;
  return bounds;
}

bool Fits(const Bounds& bounds) {
  return bounds.end <= NPath::MaxPath && bounds.directory <= NPath::MaxDrive &&
         bounds.title - bounds.directory <= NPath::MaxDirectory &&
         bounds.extension - bounds.title <= NPath::MaxTitle &&
         bounds.end - bounds.extension <= NPath::MaxExtension;
}

Parts Split(const std::wstring& text) {
  Bounds bounds = Locate(text);
  return Parts{text.substr(0, bounds.directory),
               text.substr(bounds.directory, bounds.title - bounds.directory),
               text.substr(bounds.title, bounds.extension - bounds.title), text.substr(bounds.extension)};
}

// Composes the way _wmakepath_s does: only the first character of the drive counts; a directory
// that does not end in a separator gets a backslash; an extension gets a leading dot.
std::wstring Compose(const Parts& parts) {
  std::wstring text;
  text.reserve(2 + parts.directory.size() + 1 + parts.title.size() + 1 + parts.extension.size());
  if (!parts.drive.empty())
    text.append(1, parts.drive[0]).append(1, L':');
  if (!parts.directory.empty()) {
    text.append(parts.directory);
    if (!IsSeparator(parts.directory.back()))
      text.append(1, L'\\');
  }
  text.append(parts.title);
  if (!parts.extension.empty()) {
    if (parts.extension[0] != L'.')
      text.append(1, L'.');
    text.append(parts.extension);
  }
  return text;
}

// Removes every backslash after the first character that is followed by another backslash; a
// leading pair (a UNC path) stays.
void CollapseBackslashes(std::wstring& text) {
  if (text.size() < 2)
    return;
  std::size_t kept = 1;
  for (std::size_t i = 1; i < text.size(); ++i)
    if (!(text[i] == L'\\' && i + 1 < text.size() && text[i + 1] == L'\\'))
      text[kept++] = text[i];
  text.resize(kept);
}

// The normalised form of a text: collapsed, split and composed again; empty when it does not fit.
std::wstring Normalise(std::wstring text) {
  CollapseBackslashes(text);
  if (!Fits(Locate(text)))
    return std::wstring();
  return Compose(Split(text));
}

// The text with one component replaced, composed and normalised.
std::wstring WithPart(const std::wstring& text, std::wstring Parts::*part, const wchar_t* value) {
  Parts parts = Split(text);
  parts.*part = TextOrEmpty(value);
  return Normalise(Compose(parts));
}

// True for a directory that is a UNC share root or less of one: \\, \\server\, \\server\share\ .
bool IsUncRoot(const std::wstring& directory) {
  if (directory.size() < 2 || !IsSeparator(directory[0]) || !IsSeparator(directory[1]))
    return false;
  std::size_t separators = 0;
  for (wchar_t c : directory)
    separators += IsSeparator(c) ? 1 : 0;
  return separators <= 4;
}

// Runs a system call that writes a text into a buffer of MaxPath + 1 characters and returns its
// length, 0 on failure, or the size it needs when the buffer is too small. Empty unless it
// succeeded within the buffer.
template <class Call> std::wstring BoundedText(Call call) {
  wchar_t buffer[NPath::MaxPath + 1];
  buffer[0] = L'\0';
  DWORD length = call(buffer, static_cast<DWORD>(NPath::MaxPath + 1));
  if (length == 0 || length > NPath::MaxPath)
    return std::wstring();
  return std::wstring(buffer, wcsnlen(buffer, length));
}

} // namespace

NPath::NPath(const wchar_t* text) : text(Normalise(TextOrEmpty(text))) {}

NPath::NPath(const std::wstring& text) : NPath(text.c_str()) {}

void NPath::SetPath(const wchar_t* text) { this->text = Normalise(TextOrEmpty(text)); }

NPath NPath::ModuleFileName(Module module) {
  wchar_t buffer[MaxPath + 1];
  DWORD length = GetModuleFileNameW(module, buffer, static_cast<DWORD>(MaxPath + 1));
  if (length == 0)
    throw Win32Exception(); // the system's text for the last error, and nothing else
  // A name that fills the buffer was cut short, and older systems leave it unterminated.
  if (length > MaxPath)
    throw Win32Exception(static_cast<unsigned long>(ERROR_INSUFFICIENT_BUFFER), nullptr);
  return NPath(std::wstring(buffer, length));
}

unsigned long NPath::GetAttributes() const { return GetFileAttributesW(text.c_str()); }

bool NPath::Exists() const { return GetAttributes() != INVALID_FILE_ATTRIBUTES; }

std::wstring NPath::GetDrive() const { return Split(text).drive; }

std::wstring NPath::GetDirectory() const { return Split(text).directory; }

std::wstring NPath::GetTitle() const { return Split(text).title; }

std::wstring NPath::GetExtension() const { return Split(text).extension; }

std::wstring NPath::GetFileName() const { return text.substr(Locate(text).title); }

std::wstring NPath::GetDirectoryPart() const { return text.substr(0, Locate(text).title); }

NPath NPath::GetFolder() const {
  NPath folder(GetDirectoryPart());
  folder.RemoveTrailingSeparator();
  return folder;
}

NPath NPath::GetParentFolder() const {
  NPath parent(*this);
  parent.RemoveTrailingSeparator();
  parent.SetFileNameFrom(L"");
  return parent;
}

wchar_t NPath::GetDriveLetter() const { return Locate(text).directory > 0 ? text[0] : L'\0'; }

const wchar_t* NPath::FileNamePointer() const { return text.c_str() + Locate(text).title; }

const wchar_t* NPath::ExtensionPointer() const { return text.c_str() + Locate(text).extension; }

std::wstring NPath::GetShortPath() const {
  return BoundedText(
      [this](wchar_t* buffer, DWORD size) { return GetShortPathNameW(text.c_str(), buffer, size); });
}

std::wstring NPath::GetFullPath() const {
  return BoundedText(
      [this](wchar_t* buffer, DWORD size) { return GetFullPathNameW(text.c_str(), size, buffer, nullptr); });
}

void NPath::SetDrive(const wchar_t* drive) { text = WithPart(text, &Parts::drive, drive); }

void NPath::SetDriveLetter(wchar_t letter) {
  const wchar_t drive[] = {letter, L':', L'\0'};
  SetDrive(drive);
}

void NPath::SetDirectory(const wchar_t* directory) { text = WithPart(text, &Parts::directory, directory); }

void NPath::SetTitle(const wchar_t* title) { text = WithPart(text, &Parts::title, title); }

void NPath::SetExtension(const wchar_t* extension) { text = WithPart(text, &Parts::extension, extension); }

void NPath::SetFolderFrom(const wchar_t* otherPath) { TakePartFrom(otherPath, true); }

void NPath::SetFileNameFrom(const wchar_t* otherPath) { TakePartFrom(otherPath, false); }

void NPath::TakePartFrom(const wchar_t* otherPath, bool folderPart) {
  NPath other(otherPath);
  if (other.text.empty() && *TextOrEmpty(otherPath)) {
    text.clear(); // the other path does not fit the limits
    return;
  }
  Parts parts = Split(text);
  Parts source = Split(other.text);
  if (folderPart) {
    parts.drive = source.drive;
    parts.directory = source.directory;
  } else {
    parts.title = source.title;
    parts.extension = source.extension;
  }
  text = Normalise(Compose(parts));
}

void NPath::AddTrailingSeparator() {
  Parts parts = Split(text);
  parts.directory += parts.title + parts.extension;
  parts.title.clear();
  parts.extension.clear();
  text = Normalise(Compose(parts));
}

void NPath::RemoveTrailingSeparator() {
  Parts parts = Split(text);
  if (!parts.title.empty() || !parts.extension.empty())
    return;
  std::wstring& directory = parts.directory;
  if (directory.size() <= 1 || !IsSeparator(directory.back()) ||
      (parts.drive.empty() && IsUncRoot(directory)))
    return;
  directory.pop_back();
  text = Normalise(parts.drive + directory);
}

bool NPath::MoveUp() {
  if (text.empty())
    return false;
  const std::wstring before = text;
  RemoveTrailingSeparator();
  SetFileNameFrom(L"");
  return _wcsicmp(before.c_str(), text.c_str()) != 0;
}

void NPath::MakeShort() { SetPath(GetShortPath().c_str()); }

void NPath::MakeFull() { SetPath(GetFullPath().c_str()); }

} // namespace Native
} // namespace Tavrin
