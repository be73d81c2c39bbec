#pragma once
// One registry value held in memory: its type code, the bytes it owns and their number. Values of
// any type are read, written and copied in this form. A buffer has one owner: values move but do
// not copy (Assign duplicates one).

namespace Tavrin {
namespace Native {

class NRegistryValue {
public:
  // Type REG_NONE (0), no buffer, size 0.
  NRegistryValue() = default;
  ~NRegistryValue();
  NRegistryValue(const NRegistryValue&) = delete;
  NRegistryValue& operator=(const NRegistryValue&) = delete;
  // The source is left fresh (all fields zero).
  NRegistryValue(NRegistryValue&& other) noexcept;
  NRegistryValue& operator=(NRegistryValue&& other) noexcept;

  // Replaces the buffer by a new one of size bytes (contents undefined) and returns it; the type
  // stays as it is. When memory runs out, returns null and leaves no buffer and size 0.
  unsigned char* Allocate(unsigned long newSize);
  // Clears, sets the type and, when bytes is not null, copies count bytes (which may be the
  // value's own).
  void Assign(unsigned long newType, const unsigned char* bytes, unsigned long count);
  // Clears, sets the type and, when text is not null, copies the text with its terminator.
  void AssignString(unsigned long newType, const wchar_t* text);
  // A REG_SZ value holding the text.
  void SetStringValue(const wchar_t* text);
  // A 4-byte REG_DWORD value; with bigEndian the number's bytes are stored in reverse order (most
  // significant first), ready to be typed REG_DWORD_BIG_ENDIAN.
  void SetDword(unsigned long number, bool bigEndian);
  // Clears, sets the type and, when bytes is not null, takes over the buffer (from new[]) with
  // its size.
  void Attach(unsigned long newType, unsigned char* bytes, unsigned long count);
  // Frees the buffer and zeroes every field.
  void Clear();

  void SetType(unsigned long newType) { type = newType; }
  unsigned long Type() const { return type; }
  const unsigned char* Data() const { return data; }
  unsigned char* Data() { return data; }
  unsigned long Size() const { return size; }

  bool IsEmpty() const { return size == 0; }
  // REG_DWORD or REG_DWORD_BIG_ENDIAN.
  bool IsDwordType() const;
  // The first four bytes as a number: little-endian, or most significant byte first for
  // REG_DWORD_BIG_ENDIAN (so 00 00 00 01 is 1). The type is not tested otherwise. A value shorter
  // than four bytes gives 0xFFFFFFFF.
  unsigned long GetDword() const;

  // Same type, same size and the same bytes.
  friend bool operator==(const NRegistryValue& a, const NRegistryValue& b);
  friend bool operator!=(const NRegistryValue& a, const NRegistryValue& b) { return !(a == b); }

private:
  unsigned long type = 0;
  unsigned char* data = nullptr;
  unsigned long size = 0;
};

} // namespace Native
} // namespace Tavrin
