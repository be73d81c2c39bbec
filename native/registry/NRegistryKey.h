#pragma once
// The owner of one open registry key handle. Every operation reports failure as false, as the
// no-key handle or as empty text, and none throws. Keys move but do not copy. Predefined roots
// (HKEY_CLASSES_ROOT to HKEY_DYN_DATA) may be held; they count as open and are never closed.
//
// Value names: a null pointer and an empty text both address the key's default value.

#include <cstdint>
#include <string>

struct HKEY__;
struct _FILETIME;
struct _SECURITY_ATTRIBUTES;

namespace Tavrin {
namespace Native {

class NRegistryValue;

class NRegistryKey {
public:
  using Key = HKEY__*;

  // The handle of no key (all bits set). A failed Open or Create returns it; 0 is never held.
  static inline Key const NoKey = reinterpret_cast<Key>(~std::uintptr_t(0));

  // RegOpenKeyExW; the new handle or NoKey. The parent is passed on untested.
  static Key Open(Key parent, const wchar_t* subKey, unsigned long access);
  // RegCreateKeyExW (note: the access mask comes third here); the handle or NoKey. Disposition
  // may be null.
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
  // Opens subKey under a valid parent; with a parent of 0 or NoKey nothing is called and no key
  // is held.
  NRegistryKey(Key parent, const wchar_t* subKey, unsigned long access);
  ~NRegistryKey();
  NRegistryKey(const NRegistryKey&) = delete;
  NRegistryKey& operator=(const NRegistryKey&) = delete;
  // The source is left holding no key.
  NRegistryKey(NRegistryKey&& other) noexcept;
  NRegistryKey& operator=(NRegistryKey&& other) noexcept;

  bool IsOpen() const { return handle != NoKey; }
  // Closes an owned key and forgets it, reporting whether RegCloseKey succeeded. No key, or a
  // predefined root, is left as it is and reports true.
  bool Close();
  bool IsPredefined() const { return IsPredefinedHandle(handle); }
  Key Handle() const { return handle; }

  // What the counts answer for a key that cannot be queried: a failure, never a count.
  static constexpr unsigned long NoCount = 0xFFFFFFFF;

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

  bool SetValue(const wchar_t* name, const NRegistryValue& value);
  // REG_SZ with its terminator; a null text writes 0 bytes.
  bool SetString(const wchar_t* name, const wchar_t* text);
  bool SetBinary(const wchar_t* name, const void* data, unsigned long size);
  bool SetDword(const wchar_t* name, unsigned long number);
  bool DeleteValue(const wchar_t* name);

private:
  bool SetRaw(const wchar_t* name, unsigned long type, const void* data, unsigned long size);

  Key handle = NoKey;
};

} // namespace Native
} // namespace Tavrin
