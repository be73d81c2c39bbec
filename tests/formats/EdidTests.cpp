#include "native/formats/Edid.h"
#include "tests/formats/EdidBuilder.h"
#include "tests/formats/FormatsInvariants.h"
#include "tests/formats/FormatsTestTypes.h"
#include "tests/support/GuardedBytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using namespace TestSupport;

namespace {

// Parses bytes that end just before an inaccessible page, so that a read past them faults, and
// checks what must hold of any result.
EdidFacts Parse(const Bytes& bytes) {
  const GuardedBytes guarded(bytes.data(), bytes.size());
  EdidFacts facts = ParseEdid(guarded.Data(), guarded.Size());
  EXPECT_EQ(EdidProblems(facts), "");
  return facts;
}

// The bytes with the checksum that makes the base block add up to 0 again.
Bytes Resealed(Bytes bytes) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < 127; ++i)
    sum += bytes[i];
  bytes[127] = static_cast<std::uint8_t>((256 - sum % 256) % 256);
  return bytes;
}

void ExpectNothing(const EdidFacts& facts) {
  EXPECT_FALSE(facts.blockValid);
  EXPECT_FALSE(facts.version);
  EXPECT_EQ(facts.manufacturerId, Unavailable);
  EXPECT_EQ(facts.productCode, std::nullopt);
  EXPECT_EQ(facts.serialNumber, std::nullopt);
  EXPECT_EQ(facts.serial, Unavailable);
  EXPECT_EQ(facts.name, Unavailable);
  EXPECT_TRUE(facts.texts.empty());
  EXPECT_EQ(facts.week, std::nullopt);
  EXPECT_EQ(facts.year, std::nullopt);
  EXPECT_EQ(facts.modelYear, std::nullopt);
}

// A desktop monitor: serial number and name descriptors, a range limits descriptor between them.
Bytes DellMonitor() {
  return EdidBlock()
      .ProductCode(0xA0C4)
      .SerialNumber(0x4C4B3842)
      .Date(12, 26)
      .Descriptor(1, SerialDescriptor, "7MT0186N1CXL")
      .Descriptor(2, NameDescriptor, "DELL U2415")
      .Descriptor(3, RangeLimitsDescriptor, "")
      .Build();
}

} // namespace

TEST(Edid, AMonitorWithSerialAndNameDescriptors) {
  const EdidFacts facts = Parse(DellMonitor());
  EXPECT_TRUE(facts.blockValid);
  ASSERT_TRUE(facts.version);
  EXPECT_EQ(facts.version->version, 1);
  EXPECT_EQ(facts.version->revision, 3);
  EXPECT_EQ(facts.manufacturerId, "DEL");
  EXPECT_EQ(facts.productCode, 0xA0C4);
  EXPECT_EQ(facts.serialNumber, 0x4C4B3842u);
  EXPECT_EQ(facts.serial, "7MT0186N1CXL"); // the descriptor's text before the number
  EXPECT_EQ(facts.name, "DELL U2415");
  EXPECT_TRUE(facts.texts.empty());
  EXPECT_EQ(facts.week, 12u);
  EXPECT_EQ(facts.year, 2016u);
  EXPECT_EQ(facts.modelYear, std::nullopt);
}

// Without a serial descriptor the numeric serial is the serial, in decimal; without either there
// is none.
TEST(Edid, TheNumericSerialWhenNoDescriptorHoldsOne) {
  const EdidFacts numeric = Parse(EdidBlock()
                                      .Manufacturer("GSM")
                                      .ProductCode(0x5B09)
                                      .SerialNumber(0x0001D2A3)
                                      .Descriptor(1, NameDescriptor, "LG ULTRAWIDE")
                                      .Build());
  EXPECT_EQ(numeric.manufacturerId, "GSM");
  EXPECT_EQ(numeric.productCode, 0x5B09);
  EXPECT_EQ(numeric.serialNumber, 0x0001D2A3u);
  EXPECT_EQ(numeric.serial, "119459");
  EXPECT_EQ(numeric.name, "LG ULTRAWIDE");

  const EdidFacts nameOnly = Parse(EdidBlock()
                                       .Manufacturer("SAM")
                                       .ProductCode(0x0E0F)
                                       .Descriptor(2, NameDescriptor, "SyncMaster")
                                       .Build());
  EXPECT_EQ(nameOnly.manufacturerId, "SAM");
  EXPECT_EQ(nameOnly.serialNumber, std::nullopt);
  EXPECT_EQ(nameOnly.serial, Unavailable);
  EXPECT_EQ(nameOnly.name, "SyncMaster");

  const EdidFacts largest = Parse(EdidBlock().SerialNumber(0xFFFFFFFF).Build());
  EXPECT_EQ(largest.serial, "4294967295");
}

// A notebook panel names itself in unspecified text descriptors, and has no serial.
TEST(Edid, ANotebookPanelWithTextDescriptors) {
  const EdidFacts facts = Parse(EdidBlock()
                                    .Manufacturer("AUO")
                                    .ProductCode(0x403D)
                                    .Date(0, 28)
                                    .Version(1, 4)
                                    .Descriptor(2, TextDescriptor, "AUO")
                                    .Descriptor(3, TextDescriptor, "B140HAN04.0")
                                    .Build());
  EXPECT_EQ(facts.manufacturerId, "AUO");
  EXPECT_EQ(facts.version->revision, 4);
  EXPECT_EQ(facts.name, Unavailable);
  EXPECT_EQ(facts.serial, Unavailable);
  EXPECT_EQ(facts.texts, (std::vector<std::string>{"AUO", "B140HAN04.0"}));
  EXPECT_EQ(facts.week, std::nullopt); // week 0: not given
  EXPECT_EQ(facts.year, 2018u);
}

// Week 0xFF puts the model year in the year's place (EDID 1.4); weeks past 54 are none.
TEST(Edid, TheWeekAndYearOfManufactureOrTheModelYear) {
  const struct {
    std::uint8_t week;
    std::uint8_t yearByte;
    std::optional<unsigned> readWeek;
    std::optional<unsigned> year;
    std::optional<unsigned> modelYear;
  } table[] = {
      {1, 0, 1u, 1990u, std::nullopt},
      {54, 34, 54u, 2024u, std::nullopt},
      {0, 20, std::nullopt, 2010u, std::nullopt},
      {55, 20, std::nullopt, 2010u, std::nullopt},
      {0xFE, 20, std::nullopt, 2010u, std::nullopt},
      {0xFF, 31, std::nullopt, std::nullopt, 2021u},
      {10, 255, 10u, 2245u, std::nullopt},
  };
  for (const auto& row : table) {
    const EdidFacts facts = Parse(EdidBlock().Version(1, 4).Date(row.week, row.yearByte).Build());
    EXPECT_EQ(facts.week, row.readWeek) << int(row.week);
    EXPECT_EQ(facts.year, row.year) << int(row.week);
    EXPECT_EQ(facts.modelYear, row.modelYear) << int(row.week);
  }
}

// A damaged or short block gives no fact at all, not the parts that might still look right.
TEST(Edid, ABadChecksumAWrongHeaderOrAShortBlockGiveNothing) {
  Bytes badChecksum = DellMonitor();
  badChecksum[127] = static_cast<std::uint8_t>(badChecksum[127] + 1);
  ExpectNothing(Parse(badChecksum));

  Bytes flipped = DellMonitor();
  flipped[100] ^= 0x01; // a changed byte of a descriptor
  ExpectNothing(Parse(flipped));

  for (std::size_t at : {0, 1, 6, 7}) {
    Bytes header = DellMonitor();
    header[at] = static_cast<std::uint8_t>(header[at] ^ 0xFF);
    ExpectNothing(Parse(Resealed(header))); // the checksum is right, the header is not
  }
  const Bytes sound = DellMonitor();
  for (std::size_t size : {0, 1, 8, 54, 127})
    ExpectNothing(Parse(Bytes(sound.begin(), sound.begin() + static_cast<std::ptrdiff_t>(size))));
  ExpectNothing(ParseEdid(nullptr, 128));
  // Wine's default monitor has an empty value where a monitor's EDID would be.
  ExpectNothing(Parse({}));
}

// Extension blocks follow the base block; they are not read, and whatever they hold changes nothing.
TEST(Edid, ExtensionBlocksAreNotRead) {
  Bytes withExtension = DellMonitor();
  withExtension.resize(256, 0xAB);
  const EdidFacts facts = Parse(withExtension);
  EXPECT_EQ(facts.serial, "7MT0186N1CXL");
  EXPECT_EQ(facts.name, "DELL U2415");
  Bytes oneMore = DellMonitor();
  oneMore.push_back(0x00);
  EXPECT_EQ(Parse(oneMore).name, "DELL U2415");
}

// The PNP id is three letters A to Z; a letter 0 or past 26, or the reserved top bit, is no id.
TEST(Edid, AMakerIdOutsideTheLettersIsUnavailable) {
  EXPECT_EQ(Parse(EdidBlock().Manufacturer("AAA").Build()).manufacturerId, "AAA");
  EXPECT_EQ(Parse(EdidBlock().Manufacturer("ZZZ").Build()).manufacturerId, "ZZZ");
  EXPECT_EQ(Parse(EdidBlock().Byte(8, 0x00).Byte(9, 0x00).Build()).manufacturerId, Unavailable);
  EXPECT_EQ(Parse(EdidBlock().Manufacturer("AB[").Build()).manufacturerId, Unavailable); // 27
  EXPECT_EQ(Parse(EdidBlock().Byte(8, 0x7F).Byte(9, 0xFF).Build()).manufacturerId, Unavailable);
  EXPECT_EQ(Parse(EdidBlock().Manufacturer("DEL").Byte(8, 0x90).Build()).manufacturerId,
            Unavailable); // top bit
  // The rest of the block is still read.
  EXPECT_EQ(Parse(EdidBlock().Byte(8, 0).Byte(9, 0).Descriptor(1, NameDescriptor, "X").Build()).name, "X");
}

// Descriptor texts: up to the line feed or all 13 bytes, trimmed; a byte that is not printable
// ASCII becomes U+FFFD; a text of nothing else is unavailable.
TEST(Edid, DescriptorTextsAreTrimmedAndMadeSafe) {
  const struct {
    std::string stored;
    Text read;
  } table[] = {
      {"DELL U2415", "DELL U2415"},
      {"ABCDEFGHIJKLM", "ABCDEFGHIJKLM"}, // 13 bytes, no line feed
      {"  SAMSUNG  ", "SAMSUNG"},
      {"", Unavailable},
      {"             ", Unavailable},
      {"DELL\xB0U2415", "DELL\xEF\xBF\xBDU2415"},
      {"A\tB", "A\xEF\xBF\xBD"
               "B"},
      {"\x80\x81\x82", Unavailable},
      {"AB\nCD", "AB"}, // the text ends at the line feed, whatever follows
      {std::string("AB\0CD", 5), "AB\xEF\xBF\xBD"
                                 "CD"},
  };
  for (const auto& row : table) {
    const EdidFacts facts = Parse(EdidBlock().Descriptor(2, NameDescriptor, row.stored).Build());
    EXPECT_EQ(facts.name, row.read) << row.stored;
  }
}

// The first descriptor of a kind with text counts. A descriptor whose first bytes are not 0 is a
// detailed timing, whatever byte 3 holds.
TEST(Edid, WhichDescriptorCounts) {
  const EdidFacts twice = Parse(EdidBlock()
                                    .Descriptor(1, NameDescriptor, "FIRST")
                                    .Descriptor(2, NameDescriptor, "SECOND")
                                    .Descriptor(3, SerialDescriptor, "S1")
                                    .Build());
  EXPECT_EQ(twice.name, "FIRST");
  const EdidFacts blankFirst =
      Parse(EdidBlock().Descriptor(1, NameDescriptor, "   ").Descriptor(2, NameDescriptor, "SECOND").Build());
  EXPECT_EQ(blankFirst.name, "SECOND");
  const EdidFacts blankSerial =
      Parse(EdidBlock().SerialNumber(77).Descriptor(1, SerialDescriptor, "\x01\x02").Build());
  EXPECT_EQ(blankSerial.serial, "77");
  const EdidFacts timing =
      Parse(EdidBlock().Descriptor(1, NameDescriptor, "NAME").Byte(54 + 18, 0x01).Build());
  EXPECT_EQ(timing.name, Unavailable);
}

TEST(Edid, GarbageKeepsEveryRule) {
  std::uint32_t seed = 4242;
  for (int round = 0; round < 200; ++round) {
    Bytes bytes = DellMonitor();
    // Change a few bytes, then make the block sound again half of the time, so that the damage
    // reaches the reading of fields and not only the checks.
    for (int change = 0; change < 1 + round % 8; ++change) {
      seed = seed * 1103515245 + 12345;
      bytes[8 + (seed >> 16) % 119] = static_cast<std::uint8_t>(seed >> 8);
    }
    Parse(round % 2 == 0 ? Resealed(bytes) : bytes);
  }
}
