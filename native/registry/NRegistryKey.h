#pragma once
// The owner of one open registry key handle. Every operation reports failure as false, as the
// no-key handle or as empty text, and none throws. Keys move but do not copy. Predefined roots
// (HKEY_CLASSES_ROOT to HKEY_DYN_DATA) may be held; they count as open and are never closed.
//
// Value names: a null pointer and an empty text both address the key's default value.

#include "native/core/NUniqueHandle.h"

#include <cstdint>
#include <string>

struct HKEY__;
struct _FILETIME;
struct _SECURITY_ATTRIBUTES;

namespace Tavrin {
namespace Native {

class NRegistryValue;
class OSVersionRecord;

class NRegistryKey {
public:
  using Key = HKEY__*;

  // The handle of no key (all bits set). A failed Open or Create returns it; 0 is never held.
  static inline Key const NoKey = reinterpret_cast<Key>(~std::uintptr_t(0));

  // RegOpenKeyExW; the new handle or NoKey. The parent is passed on untested. The call's result is
  // left as the thread's last error (GetLastError), since there is no object to keep it. Options
  // may be REG_OPTION_OPEN_LINK: a registry link is then opened as the link, not as its target.
  static Key Open(Key parent, const wchar_t* subKey, unsigned long access, unsigned long options = 0);
  // RegCreateKeyExW (note: the access mask comes third here); the handle or NoKey. Disposition
  // may be null. The call's result is left as the thread's last error, as Open does.
  static Key Create(Key parent, const wchar_t* subKey, unsigned long access, wchar_t* className,
                    unsigned long options, _SECURITY_ATTRIBUTES* security, unsigned long* disposition);
  // Neither 0 nor NoKey.
  static bool IsValidHandle(Key handle);
  // One of the predefined roots, HKEY_CLASSES_ROOT to HKEY_DYN_DATA.
  static bool IsPredefinedHandle(Key handle);

  // Holds no key.
  NRegistryKey() = default;
  // Adopts a handle (0 is held as NoKey).
  explicit NRegistryKey(Key handle);
  // Opens subKey under a valid parent (with Open's options); with a parent of 0 or NoKey nothing is
  // called and no key is held.
  NRegistryKey(Key parent, const wchar_t* subKey, unsigned long access, unsigned long options = 0);
  ~NRegistryKey();
  NRegistryKey(const NRegistryKey&) = delete;
  NRegistryKey& operator=(const NRegistryKey&) = delete;
  // The source is left holding no key.
  NRegistryKey(NRegistryKey&& other) noexcept;
  NRegistryKey& operator=(NRegistryKey&& other) noexcept;

  bool IsOpen() const { return handle.IsValid(); }
  // Closes an owned key and forgets it, reporting whether RegCloseKey succeeded. No key, or a
  // predefined root, is left as it is and reports true.
  bool Close();
  bool IsPredefined() const { return IsPredefinedHandle(handle.Get()); }
  Key Handle() const { return handle.Get(); }

  // The Win32 result of the last operation on this object: ERROR_SUCCESS after a success, the
  // platform call's code after a failure, ERROR_NO_MORE_ITEMS at the end of an enumeration,
  // ERROR_UNSUPPORTED_TYPE from QueryString on a value that is not text, ERROR_NOT_ENOUGH_MEMORY
  // when a buffer could not be had, and ERROR_INVALID_HANDLE after a constructor given no valid
  // parent. The operations keep their bool, handle or text results; this says why one failed.
  long LastError() const { return lastError; }

  // What the counts answer for a key that cannot be queried: a failure, never a count.
  static constexpr unsigned long NoCount = 0xFFFFFFFF;
  // A length not asked yet.
  static constexpr unsigned long UnknownLength = 0xFFFFFFFF;

  // Counts from RegQueryInfoKeyW; NoCount when the key cannot be queried.
  unsigned long SubKeyCount() const;
  unsigned long ValueCount() const;
  // Neither subkeys nor values. A key that cannot be queried is not known to be empty: false.
  bool IsEmpty() const;

  // Enumeration: false, with the texts and value left as they were, when index is at or past the
  // count (callers count up from 0 and stop at the first false). When the entry cannot be read although
  // the index was below the count (the key changed meanwhile), the texts come back empty (and the value
  // cleared) with false. A subkey name or class that grew between the size query and the read is read
  // again.
  bool EnumSubKey(unsigned long index, std::wstring& name, _FILETIME* lastWriteTime) const;
  // The first subkey from index on whose name can be read: index moves past entries that cannot
  // be read (the key changed during the listing), so one of them never cuts a listing short.
  // False at the end of the enumeration. Callers count up: for (i = 0; NextSubKey(i, name); ++i).
  bool NextSubKey(unsigned long& index, std::wstring& name) const;
  bool EnumSubKey(unsigned long index, std::wstring& name, std::wstring& className,
                  _FILETIME* lastWriteTime) const;
  bool EnumValueName(unsigned long index, std::wstring& name) const;
  bool EnumValue(unsigned long index, std::wstring& name, NRegistryValue& value) const;

  // A value of any type. When the value cannot be found, false and the value is left as it was;
  // when it cannot be read, false and the value is cleared.
  bool QueryValue(const wchar_t* name, NRegistryValue& value) const;
  // A REG_SZ, REG_EXPAND_SZ (unexpanded) or REG_LINK value: its whole characters up to the first
  // terminator, all of them when the data hold none (an odd last byte is no character). Other
  // types, and missing values, give false with the text left as it was; a value that cannot be
  // read gives false and empty text.
  bool QueryString(const wchar_t* name, std::wstring& text) const;
  // The string value, or empty text.
  std::wstring GetString(const wchar_t* name) const;

  // Writes exactly the value's bytes, whatever its type: also a string without its terminator,
  // which the system would otherwise lengthen by one when the memory after it holds a 0.
  bool SetValue(const wchar_t* name, const NRegistryValue& value);
  // REG_SZ with its terminator; a null text writes 0 bytes.
  bool SetString(const wchar_t* name, const wchar_t* text);
  bool SetBinary(const wchar_t* name, const void* data, unsigned long size);
  bool SetDword(const wchar_t* name, unsigned long number);
  bool DeleteValue(const wchar_t* name);

  // Whole branches (NRegistryTree.cpp). Paths are key names joined by single backslashes, relative
  // to a root handle; a null path is the empty path, which addresses the root itself. A registry
  // link (a key whose SymbolicLinkValue names another key) met inside a branch is taken as the link
  // itself: the walks never follow one out of the branch, nor into a loop.

  // Removes subKey with everything below it, the way the running platform family does it: on
  // Windows 95/98/Me RegDeleteKeyW takes the subtree itself, on NT DeleteKeyTree walks it; on any
  // other family nothing is done and the result is false. A null or empty subKey is refused.
  static bool DeleteKey(Key parent, const wchar_t* subKey);
  // The same for the family of a given version record.
  static bool DeleteKey(Key parent, const wchar_t* subKey, const OSVersionRecord& system);
  // Depth-first removal of subKey and its subtree. Every key is opened as itself and removed through
  // that handle, so a link, subKey's last key included, is removed as the link and its target is
  // never touched. Stops with false at the first key that cannot be opened with full access or
  // removed; what was removed before stays removed.
  static bool DeleteKeyTree(Key parent, const wchar_t* subKey);
  // RegLoadKeyW: a hive file mounted as subKey (needs the restore privilege).
  static bool LoadHive(Key parent, const wchar_t* subKey, const wchar_t* fileName);
  // The key opens for reading.
  static bool KeyExists(Key parent, const wchar_t* subKey);
  // True for a missing key and for a key that opens for reading and holds neither subkeys nor
  // values. Any other failure (a key that may not be read, counts that cannot be read, no valid
  // parent) leaves the key not known to be empty: false. The thread's last error says which:
  // ERROR_SUCCESS when the key was looked into, ERROR_FILE_NOT_FOUND for a missing key, otherwise
  // the failure's code.
  static bool IsKeyEmpty(Key parent, const wchar_t* subKey);
  // The text before the last backslash (empty when there is none) and the text after it (the
  // whole path when there is none).
  static std::wstring ParentPath(const wchar_t* path);
  static std::wstring LeafName(const wchar_t* path);
  // The highest key whose removal takes away the branch ending at path and nothing else: the climb
  // goes on through parents that hold no values and no other subkey (none at all when path does
  // not exist). Empty text when even the root would be left empty.
  static std::wstring TopRemovablePath(Key root, const wchar_t* path);
  // The path itself or its nearest ancestor that opens with full access; the empty path (the root)
  // at the latest, also when the root itself does not open.
  static std::wstring NearestExistingPath(Key root, const wchar_t* path);
  // The first key that has to be created to make path exist; empty text when it exists. When not
  // even the root opens, the path's top-level key.
  static std::wstring TopMissingPath(Key root, const wchar_t* path);
  // The first free sibling name for path: [prefix]leaf followed by 0, 1, 2, ... A name that a link
  // holds is not free, also when the link's target is missing.
  static std::wstring UniqueKeyPath(Key root, const wchar_t* path, const wchar_t* prefix);
  // Copies the values and then the subkeys of source into destination, depth first, every value
  // byte for byte; values of the same name are overwritten, others kept. Class names, security and
  // times are not copied. A link below source is copied as a link: a link of the same name, with
  // the same values (its target's name among them), over a missing key or an existing link; what
  // it leads to is not copied. False when a key is not open, when destination lies below source
  // (the copy would never end) or cannot be shown not to (a predefined root without subkeys cannot
  // be named), when a value cannot be written (after writing the others of its key), when a subkey
  // cannot be opened or created, or when a subkey meets one of the other kind in the destination
  // (a link there is never written through, an ordinary key there never made a link); what was
  // copied before stays.
  static bool CopyTree(NRegistryKey& destination, const NRegistryKey& source);

  // DeleteKey(Handle(), name).
  bool DeleteSubKey(const wchar_t* name);
  // RegSaveKeyW into a hive file (needs the backup privilege).
  bool Save(const wchar_t* fileName) const;
  // RegRestoreKeyW from a hive file, flags 0.
  bool Restore(const wchar_t* fileName);
  // CopyTree(destination, *this).
  bool CopyTo(NRegistryKey& destination) const;

private:
  bool SetRaw(const wchar_t* name, unsigned long type, const void* data, unsigned long size);
  // Keeps a platform call's result; true when it is ERROR_SUCCESS.
  bool Record(long result) const;

  // Closed when the key is destroyed or replaced; predefined roots are never closed.
  NOpenedKeyHandle handle;
  mutable long lastError = 0; // ERROR_SUCCESS
  // The longest subkey name (characters) as the last size query of a listing found it.
  mutable unsigned long longestSubKeyName = UnknownLength;
};

} // namespace Native
} // namespace Tavrin
