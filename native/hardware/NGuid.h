#pragma once
// A GUID value with its text form. It is the platform's GUID (16 bytes, same layout) and compares
// byte for byte like one. Setup-class lookups (class text, name, description) are part of the
// value too.

#include "native/text/GuidText.h"

#include <guiddef.h>

#include <string>

namespace Tavrin {
namespace Native {

class NGuid : public GUID {
public:
  // GUID_NULL.
  NGuid() : GUID{} {}
  NGuid(const GUID& guid) : GUID(guid) {}
  // A copy of *guid, or GUID_NULL for a null pointer (how an absent GUID argument is passed on).
  explicit NGuid(const GUID* guid) : GUID(guid ? *guid : GUID{}) {}
  // The GUID of a setup class given as text: empty (or null) text gives GUID_NULL,
  // a braced GUID text gives that GUID (GUID_NULL when it does not parse), any other text is a
  // class name and gives the one class of that name (GUID_NULL for none, or for more than one).
  explicit NGuid(const wchar_t* classText);

  bool IsNull() const;
  std::wstring Text() const { return GuidText(*this); }

  // The setup class name, with a fallback for well-known classes the platform cannot name;
  // empty for GUID_NULL and for unknown classes.
  std::wstring ClassName() const;
  // The description of the setup class; empty for GUID_NULL and when the platform has none.
  std::wstring ClassDescription() const;
};

} // namespace Native
} // namespace Tavrin
