/*
 * Tests GuidText and NGuid, a GUID-sized value that formats as braced upper-case text and parses
 * from braced text or a GUID pointer, giving GUID_NULL for a null pointer or any text the parser
 * rejects.
 */
#include "native/hardware/NGuid.h"
#include "native/hardware/SetupClassGuids.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Tavrin::Native;

namespace {
// Each field has leading zero digits, so the expected text shows that none are dropped.
const GUID Mixed = {0x0012ABCD, 0x00EF, 0x0A0B, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
} // namespace

TEST(GuidText, BracedUpperCaseDigits) {
  struct Case {
    GUID guid;
    const wchar_t* text;
  } cases[] = {
      {GUID{}, L"{00000000-0000-0000-0000-000000000000}"},
      {SetupClass::Computer, L"{4D36E966-E325-11CE-BFC1-08002BE10318}"},
      {Mixed, L"{0012ABCD-00EF-0A0B-0123-456789ABCDEF}"}, // leading zeros kept in every group
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GuidText(c.guid), c.text);
    // 38 characters: 32 hex digits, four dashes and two braces.
    EXPECT_EQ(GuidText(c.guid).size(), 38u);
    EXPECT_EQ(NGuid(c.guid).Text(), c.text);
  }
}

// Building from a pointer copies all the GUID's bytes; a null pointer gives the null GUID.
TEST(NGuid, FromPointerCopiesOrGivesNull) {
  const NGuid copied(&Mixed);
  EXPECT_EQ(copied, Mixed);
  EXPECT_EQ(0, std::memcmp(&copied, &Mixed, sizeof(GUID)));
  EXPECT_FALSE(copied.IsNull());

  const NGuid none(static_cast<const GUID*>(nullptr));
  EXPECT_TRUE(none.IsNull());
  EXPECT_EQ(none, GUID{});
  EXPECT_EQ(none.Text(), L"{00000000-0000-0000-0000-000000000000}");
  EXPECT_TRUE(NGuid().IsNull());
}

TEST(NGuid, IsThePlatformsGuid) {
  // The address of an NGuid converts to const GUID*, so it can be handed to platform calls that
  // read a GUID.
  static_assert(sizeof(NGuid) == sizeof(GUID), "one GUID, nothing more");
  const NGuid value(Mixed);
  const GUID* platform = &value; // passes where the platform wants a GUID
  EXPECT_EQ(platform->Data1, 0x0012ABCDu);
  EXPECT_NE(NGuid(SetupClass::Sound), NGuid(SetupClass::Volume));
}

TEST(NGuid, FromClassTextThatIsEmptyOrBraced) {
  struct Case {
    const wchar_t* text;
    GUID expected;
  } cases[] = {
      {L"", GUID{}},
      {L"{4D36E97C-E325-11CE-BFC1-08002BE10318}", SetupClass::Sound},
      {L"{4d36e97c-e325-11ce-bfc1-08002be10318}", SetupClass::Sound}, // lower case parses too
      {L"{0012ABCD-00EF-0A0B-0123-456789ABCDEF}", Mixed},
      // Rejected by the parser: GUID_NULL, never a partly parsed value.
      {L"{4D36E97C-E325-11CE-BFC1-08002BE1031}", GUID{}},
      {L"{4D36E97C-E325-11CE-BFC1-08002BE10318", GUID{}},
      {L"{not a guid}", GUID{}},
      {L"{", GUID{}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NGuid(c.text), c.expected) << testing::PrintToString(std::wstring(c.text));
  // A null text pointer also gives the null GUID.
  EXPECT_TRUE(NGuid(static_cast<const wchar_t*>(nullptr)).IsNull());
}
