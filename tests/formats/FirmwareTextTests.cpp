#include "native/formats/FirmwareText.h"
#include "tests/formats/FormatsInvariants.h"
#include "tests/formats/FormatsTestTypes.h"
#include "tests/support/GuardedBytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Tavrin::Native;
using namespace TestSupport;

namespace {

Text Read(const std::string& bytes, TextEncoding encoding) {
  const GuardedBytes guarded(bytes.data(), bytes.size());
  Text text = FirmwareText(guarded.Data(), guarded.Size(), encoding);
  if (text) {
    EXPECT_EQ(TextProblems(*text, encoding == TextEncoding::PrintableAscii), "") << bytes;
  }
  return text;
}

} // namespace

// UTF-8 stays as it is; each maximal ill-formed part of a sequence becomes one U+FFFD.
TEST(FirmwareText, Utf8IsKeptAndDamageReplaced) {
  const std::string R = "\xEF\xBF\xBD";
  const struct {
    std::string bytes;
    Text text;
  } table[] = {
      {"ASUSTeK COMPUTER INC.", "ASUSTeK COMPUTER INC."},
      {"M\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x96\xA5", "M\xC3\xBCller \xE2\x82\xAC \xF0\x9F\x96\xA5"},
      {"A\xC3", "A" + R}, // cut short at the end
      {"A\xE2\x82"
       "B",
       "A" + R + "B"}, // cut short: one U+FFFD for both bytes
      {"A\xC0\xAF"
       "B",
       "A" + R + R + "B"}, // overlong
      {"A\xE0\x80\xAF"
       "B",
       "A" + R + R + R + "B"}, // overlong, three bytes
      {"A\xED\xA0\x80"
       "B",
       "A" + R + R + R + "B"}, // a surrogate
      {"A\xF4\x90\x80\x80"
       "B",
       "A" + R + R + R + R + "B"}, // past U+10FFFF
      {"A\xF5"
       "B",
       "A" + R + "B"},
      {"A\x80"
       "B",
       "A" + R + "B"}, // a lone continuation byte
      {"A\xC2\x85"
       "B",
       "A" + R + "B"}, // C1 control: one U+FFFD for the character
      {"A\x7F"
       "B",
       "A" + R + "B"},
      {"A\x1B[31mB", "A" + R + "[31mB"},
      {" \t\r\nA B \n", "A B"},
      {"", Unavailable},
      {" \t ", Unavailable},
      {"\x01\x02", Unavailable},
      {"\xFF", Unavailable},
  };
  for (const auto& row : table)
    EXPECT_EQ(Read(row.bytes, TextEncoding::Utf8), row.text) << row.bytes;
}

TEST(FirmwareText, PrintableAsciiReplacesEveryOtherByte) {
  const std::string R = "\xEF\xBF\xBD";
  EXPECT_EQ(Read("DELL U2415", TextEncoding::PrintableAscii), "DELL U2415");
  EXPECT_EQ(Read("M\xC3\xBCller", TextEncoding::PrintableAscii), "M" + R + R + "ller");
  EXPECT_EQ(Read("~!@#", TextEncoding::PrintableAscii), "~!@#");
  EXPECT_EQ(Read("\x7F\x80", TextEncoding::PrintableAscii), Unavailable);
  EXPECT_EQ(FirmwareText(nullptr, 0, TextEncoding::Utf8), Unavailable);
}
