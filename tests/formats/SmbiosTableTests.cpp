#include "native/formats/SmbiosTable.h"
#include "tests/formats/FormatsInvariants.h"
#include "tests/formats/FormatsTestTypes.h"
#include "tests/formats/SmbiosBuilder.h"
#include "tests/support/GuardedBytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using namespace TestSupport;

namespace {

// The classic UUID of a Dell machine, as its table stores it.
const Bytes DellUuid = {0x44, 0x45, 0x4C, 0x4C, 0x35, 0x00, 0x10, 0x30,
                        0x80, 0x48, 0xB4, 0xC0, 0x4F, 0x56, 0x4E, 0x32};

// Parses bytes that end just before an inaccessible page, so that a read past them faults, and
// checks what must hold of any result.
SmbiosFacts Parse(const Bytes& bytes) {
  const GuardedBytes guarded(bytes.data(), bytes.size());
  SmbiosFacts facts = ParseRawSmbiosData(guarded.Data(), guarded.Size());
  EXPECT_EQ(SmbiosProblems(facts), "");
  return facts;
}

// A whole table of version `major`.`minor`: BIOS, system, board, chassis, end.
Bytes DellNotebook(std::uint8_t major, std::uint8_t minor) {
  return RawSmbios(
      major, minor,
      Join({Bios("Dell Inc.", "1.24.0", "06/06/2023").Build(),
            System("Dell Inc.", "Latitude 7490", "5P0T0M2", DellUuid).Build(),
            Board("Dell Inc.", "0KP0FT").Build(), Chassis("Dell Inc.", 0x0A).Build(), EndOfTable()}));
}

Bytes WithBios(const SmbiosStructure& bios) { return RawSmbios(3, 4, Join({bios.Build(), EndOfTable()})); }

Bytes WithSystem(const SmbiosStructure& system) {
  return RawSmbios(3, 4, Join({system.Build(), EndOfTable()}));
}

Bytes WithChassis(std::uint8_t type) {
  return RawSmbios(3, 4, Join({Chassis("", type).Build(), EndOfTable()}));
}

} // namespace

TEST(SmbiosTable, ANotebookOfVersion3GivesEveryFact) {
  const SmbiosFacts facts = Parse(DellNotebook(3, 1));
  ASSERT_TRUE(facts.version);
  EXPECT_EQ(facts.version->major, 3);
  EXPECT_EQ(facts.version->minor, 1);
  EXPECT_EQ(facts.biosVendor, "Dell Inc.");
  EXPECT_EQ(facts.biosVersion, "1.24.0");
  EXPECT_EQ(facts.biosReleaseDate, "06/06/2023");
  EXPECT_EQ(facts.biosReleaseDateIso, "2023-06-06");
  EXPECT_EQ(facts.systemManufacturer, "Dell Inc.");
  EXPECT_EQ(facts.systemProductName, "Latitude 7490");
  EXPECT_EQ(facts.systemSerialNumber, "5P0T0M2");
  EXPECT_EQ(facts.systemUuid, "4C4C4544-0035-3010-8048-B4C04F564E32");
  EXPECT_EQ(facts.boardManufacturer, "Dell Inc.");
  EXPECT_EQ(facts.boardProduct, "0KP0FT");
  EXPECT_EQ(facts.chassisType, 0x0A);
  EXPECT_EQ(facts.chassisTypeName, "Notebook");
  EXPECT_TRUE(facts.notebookChassis);
}

// From version 2.6 the UUID's first three fields are little endian; before, every byte is in
// network order. A header of 0.0 names no version, so the older order holds.
TEST(SmbiosTable, TheVersionChoosesTheUuidsByteOrder) {
  const struct {
    std::uint8_t major;
    std::uint8_t minor;
    const char* uuid;
  } table[] = {
      {0, 0, "44454C4C-3500-1030-8048-B4C04F564E32"}, {2, 3, "44454C4C-3500-1030-8048-B4C04F564E32"},
      {2, 5, "44454C4C-3500-1030-8048-B4C04F564E32"}, {2, 6, "4C4C4544-0035-3010-8048-B4C04F564E32"},
      {2, 8, "4C4C4544-0035-3010-8048-B4C04F564E32"}, {3, 0, "4C4C4544-0035-3010-8048-B4C04F564E32"},
      {3, 7, "4C4C4544-0035-3010-8048-B4C04F564E32"},
  };
  for (const auto& row : table)
    EXPECT_EQ(Parse(DellNotebook(row.major, row.minor)).systemUuid, row.uuid)
        << int(row.major) << "." << int(row.minor);
}

// All zeros: the system has no UUID; all ones: it has one, not set. A system structure of
// version 2.0 (8 bytes) ends before the UUID.
TEST(SmbiosTable, AUuidThatIsNotThereIsUnavailable) {
  EXPECT_EQ(Parse(WithSystem(System("Acme", "Box", "1", Bytes(16, 0x00)))).systemUuid, Unavailable);
  EXPECT_EQ(Parse(WithSystem(System("Acme", "Box", "1", Bytes(16, 0xFF)))).systemUuid, Unavailable);
  Bytes almostAllOnes(16, 0xFF);
  almostAllOnes[15] = 0xFE;
  EXPECT_EQ(Parse(WithSystem(System("Acme", "Box", "1", almostAllOnes))).systemUuid,
            "FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFE");

  const SmbiosFacts old = Parse(RawSmbios(
      2, 0,
      Join({SmbiosStructure(1, 8).Text(4, "Acme").Text(5, "Box").Text(7, "S1").Build(), EndOfTable()})));
  EXPECT_EQ(old.systemManufacturer, "Acme");
  EXPECT_EQ(old.systemSerialNumber, "S1");
  EXPECT_EQ(old.systemUuid, Unavailable);
  // One byte short of the UUID's end.
  const SmbiosFacts cut = Parse(WithSystem(SmbiosStructure(1, 0x17).Bytes(8, Bytes(15, 0x11))));
  EXPECT_EQ(cut.systemUuid, Unavailable);
}

// What Wine 8 returns on a virtual machine without firmware data: version 2.4, every string number
// 0, a UUID, an "Unknown" chassis, and processor and boot structures (types 4 and 32).
TEST(SmbiosTable, WinesTableOnAVirtualMachineHasNoTexts) {
  const Bytes wine = {
      0x00, 0x02, 0x04, 0x00, 0x7b, 0x00, 0x00, 0x00, 0x00, 0x18, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00,
      0x01, 0x1b, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3d, 0x12, 0x19, 0xc7, 0xc4, 0xc5, 0x40, 0x4a, 0xaa,
      0x1f, 0x6d, 0x2a, 0x48, 0xad, 0xfd, 0xa4, 0x02, 0x00, 0x00, 0x00, 0x00, 0x03, 0x15, 0x02, 0x00, 0x00,
      0x02, 0x00, 0x00, 0x00, 0x02, 0x02, 0x02, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x03, 0x00,
      0x00, 0x02, 0x0f, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x02, 0x00, 0x0a, 0x00, 0x00,
      0x00, 0x20, 0x14, 0x04, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7f, 0x04, 0x05, 0x00, 0x00, 0x00, 0x00,
  };
  const SmbiosFacts facts = Parse(wine);
  ASSERT_TRUE(facts.version);
  EXPECT_EQ(facts.version->major, 2);
  EXPECT_EQ(facts.version->minor, 4);
  for (const Text* text : {&facts.biosVendor, &facts.biosVersion, &facts.biosReleaseDate,
                           &facts.biosReleaseDateIso, &facts.systemManufacturer, &facts.systemProductName,
                           &facts.systemSerialNumber, &facts.boardManufacturer, &facts.boardProduct})
    EXPECT_EQ(*text, Unavailable);
  EXPECT_EQ(facts.systemUuid, "3D1219C7-C4C5-404A-AA1F-6D2A48ADFDA4");
  EXPECT_EQ(facts.chassisType, 2);
  EXPECT_EQ(facts.chassisTypeName, "Unknown");
  EXPECT_FALSE(facts.notebookChassis);
}

// QEMU's table (version 2.8) has no base board structure, and a chassis of type "Other".
TEST(SmbiosTable, AVirtualMachineWithoutABoard) {
  const SmbiosFacts facts = Parse(
      RawSmbios(2, 8,
                Join({Bios("SeaBIOS", "rel-1.16.2-0-gea1b7a073390-prebuilt.qemu.org", "04/01/2014").Build(),
                      System("QEMU", "Standard PC (i440FX + PIIX, 1996)", "", Bytes(16, 0x5A))
                          .ExtraString("pc-i440fx-7.2")
                          .Build(),
                      Chassis("QEMU", 0x01).Build(), EndOfTable()})));
  EXPECT_EQ(facts.biosVendor, "SeaBIOS");
  EXPECT_EQ(facts.biosReleaseDateIso, "2014-04-01");
  EXPECT_EQ(facts.systemProductName, "Standard PC (i440FX + PIIX, 1996)");
  EXPECT_EQ(facts.systemSerialNumber, Unavailable);
  EXPECT_EQ(facts.systemUuid, "5A5A5A5A-5A5A-5A5A-5A5A-5A5A5A5A5A5A");
  EXPECT_EQ(facts.boardManufacturer, Unavailable);
  EXPECT_EQ(facts.boardProduct, Unavailable);
  EXPECT_EQ(facts.chassisTypeName, "Other");
  EXPECT_FALSE(facts.notebookChassis);
}

// String number 0 is "no string"; a number past the strings names nothing.
TEST(SmbiosTable, AMissingStringAndAStringPastTheStringsAreUnavailable) {
  const SmbiosFacts missing = Parse(WithBios(Bios("", "A05", "01/02/2020")));
  EXPECT_EQ(missing.biosVendor, Unavailable);
  EXPECT_EQ(missing.biosVersion, "A05");
  EXPECT_EQ(missing.biosReleaseDate, "01/02/2020");

  const SmbiosFacts past = Parse(WithBios(Bios("Acme", "A05", "01/02/2020").Byte(0x04, 4)));
  EXPECT_EQ(past.biosVendor, Unavailable);
  EXPECT_EQ(past.biosVersion, "A05");
  const SmbiosFacts farPast = Parse(WithBios(Bios("Acme", "A05", "01/02/2020").Byte(0x05, 0xFF)));
  EXPECT_EQ(farPast.biosVersion, Unavailable);
  EXPECT_EQ(farPast.biosVendor, "Acme");
}

// The walk ends at a structure whose length runs past the data or is below its 4-byte header; what
// came before stays, nothing after it is read.
TEST(SmbiosTable, AStructureThatClaimsMoreBytesThanThereAreEndsTheWalk) {
  const Bytes bios = Bios("Acme", "1.0", "01/02/2020").Build();
  const Bytes board = Board("Acme", "B1").Build();
  for (std::uint8_t claimed : {0x00, 0x01, 0x03, 0x60, 0xFF}) {
    const SmbiosFacts facts =
        Parse(RawSmbios(3, 0,
                        Join({bios, System("Acme", "Box", "S", DellUuid).ClaimedLength(claimed).Build(),
                              board, EndOfTable()})));
    EXPECT_EQ(facts.biosVendor, "Acme") << int(claimed);
    EXPECT_EQ(facts.systemManufacturer, Unavailable) << int(claimed);
    EXPECT_EQ(facts.systemUuid, Unavailable) << int(claimed);
    EXPECT_EQ(facts.boardProduct, Unavailable) << int(claimed);
  }
  // The last structure's formatted area cut by the end of the data.
  const Bytes system = System("Acme", "Box", "S", DellUuid).Build();
  const SmbiosFacts cut = Parse(RawSmbios(3, 0, Join({bios, Bytes(system.begin(), system.begin() + 12)})));
  EXPECT_EQ(cut.biosVendor, "Acme");
  EXPECT_EQ(cut.systemManufacturer, Unavailable);
}

TEST(SmbiosTable, ATableWithoutEndMarkerEndsAtTheDataEnd) {
  const SmbiosFacts facts = Parse(RawSmbios(2, 7,
                                            Join({Bios("Acme", "1.0", "01/02/2020").Build(),
                                                  Board("Acme", "B1").Build(), Chassis("", 0x09).Build()})));
  EXPECT_EQ(facts.biosVendor, "Acme");
  EXPECT_EQ(facts.boardProduct, "B1");
  EXPECT_EQ(facts.chassisTypeName, "Laptop");
}

TEST(SmbiosTable, NothingAfterTheEndMarkerIsRead) {
  const SmbiosFacts facts = Parse(RawSmbios(
      3, 2, Join({Bios("Acme", "1.0", "01/02/2020").Build(), EndOfTable(), Board("Acme", "B1").Build()})));
  EXPECT_EQ(facts.biosVendor, "Acme");
  EXPECT_EQ(facts.boardProduct, Unavailable);
}

// The strings of the last structure run into the end of the data: the strings whose NUL is there
// count, the one cut off does not.
TEST(SmbiosTable, AStringCutOffByTheDataEndIsUnavailable) {
  const Bytes system = System("Acme", "Box 2000", "S1", DellUuid).Build();
  const Bytes table(system.begin(), system.begin() + 0x1B + 10); // the formatted area, "Acme\0Box 2"
  const SmbiosFacts facts = Parse(RawSmbios(3, 3, table));
  EXPECT_EQ(facts.systemManufacturer, "Acme");
  EXPECT_EQ(facts.systemProductName, Unavailable);
  EXPECT_EQ(facts.systemSerialNumber, Unavailable);
  EXPECT_EQ(facts.systemUuid, "4C4C4544-0035-3010-8048-B4C04F564E32");
  // A single NUL after the formatted area and then the end: no strings at all.
  const Bytes bare = SmbiosStructure(0, 0x18).Byte(4, 1).Build();
  EXPECT_EQ(Parse(RawSmbios(3, 3, Bytes(bare.begin(), bare.end() - 1))).biosVendor, Unavailable);
}

// The header's length is the table's: a longer one is cut to the data there is, a shorter one
// leaves the bytes after it out.
TEST(SmbiosTable, TheHeadersLengthBoundsTheTable) {
  const Bytes bios = Bios("Acme", "1.0", "01/02/2020").Build();
  const Bytes table = Join({bios, Board("Acme", "B1").Build(), EndOfTable()});
  const SmbiosFacts longer = Parse(RawSmbios(3, 0, table, 0xFFFFFFFF));
  EXPECT_EQ(longer.biosVendor, "Acme");
  EXPECT_EQ(longer.boardProduct, "B1");
  const SmbiosFacts shorter = Parse(RawSmbios(3, 0, table, static_cast<std::uint32_t>(bios.size())));
  EXPECT_EQ(shorter.biosVendor, "Acme");
  EXPECT_EQ(shorter.boardProduct, Unavailable);
  const SmbiosFacts none = Parse(RawSmbios(3, 0, table, 0));
  EXPECT_TRUE(none.version);
  EXPECT_EQ(none.biosVendor, Unavailable);
}

TEST(SmbiosTable, AnEmptyTableHasTheVersionAlone) {
  const SmbiosFacts facts = Parse(RawSmbios(3, 4, {}));
  ASSERT_TRUE(facts.version);
  EXPECT_EQ(facts.version->major, 3);
  EXPECT_EQ(facts.version->minor, 4);
  EXPECT_EQ(facts.biosVendor, Unavailable);
  EXPECT_EQ(facts.systemUuid, Unavailable);
  EXPECT_EQ(facts.chassisType, std::nullopt);
  EXPECT_FALSE(facts.notebookChassis);
}

TEST(SmbiosTable, AHeaderCutShortGivesNoFact) {
  const Bytes header = RawSmbios(3, 4, DellNotebook(3, 4));
  for (std::size_t size = 0; size < 8; ++size)
    EXPECT_FALSE(Parse(Bytes(header.begin(), header.begin() + static_cast<std::ptrdiff_t>(size))).version)
        << size;
  EXPECT_FALSE(ParseRawSmbiosData(nullptr, 0).version);
  EXPECT_FALSE(ParseRawSmbiosData(nullptr, 100).version);
}

// The first structure of each type counts.
TEST(SmbiosTable, TheFirstStructureOfATypeCounts) {
  const SmbiosFacts facts =
      Parse(RawSmbios(3, 0,
                      Join({Board("First", "B1").Build(), Board("Second", "B2").Build(),
                            Chassis("", 0x03).Build(), Chassis("", 0x0A).Build(), EndOfTable()})));
  EXPECT_EQ(facts.boardManufacturer, "First");
  EXPECT_EQ(facts.chassisTypeName, "Desktop");
  EXPECT_FALSE(facts.notebookChassis);
}

// Strings are trimmed; blank ones are unavailable, as on a virtual machine whose firmware fills
// them with spaces. Bytes that are no UTF-8, and control characters, become U+FFFD.
TEST(SmbiosTable, StringsAreTrimmedAndMadeSafe) {
  const struct {
    std::string stored;
    Text read;
  } table[] = {
      {"Dell Inc.   ", "Dell Inc."},
      {"   CZC1234XYZ", "CZC1234XYZ"},
      {"          ", Unavailable},
      {"\t", Unavailable},
      {"M\xC3\xBCller GmbH", "M\xC3\xBCller GmbH"},
      {"Acme\x01"
       "Corp",
       "Acme\xEF\xBF\xBD"
       "Corp"},
      {"Acme\xFF", "Acme\xEF\xBF\xBD"},
      {"\xFF\xFE", Unavailable},
  };
  for (const auto& row : table)
    EXPECT_EQ(Parse(WithBios(Bios(row.stored, "1", "01/01/2020"))).biosVendor, row.read) << row.stored;
}

// The release date in ISO form only when it is "mm/dd/yyyy" or the oldest tables' "mm/dd/yy"
// (19yy) and names a day that exists in a plausible year.
TEST(SmbiosTable, TheReleaseDateInIsoFormOnlyWhenItIsARealDate) {
  const struct {
    const char* stored;
    Text iso;
  } table[] = {
      {"04/01/2014", "2014-04-01"}, {"12/31/99", "1999-12-31"},   {"02/29/2024", "2024-02-29"},
      {"02/29/2023", Unavailable},  {"02/29/2000", "2000-02-29"}, {"02/29/1900", Unavailable},
      {"13/01/2020", Unavailable},  {"00/10/2010", Unavailable},  {"04/31/2014", Unavailable},
      {"01/01/05", Unavailable}, // 1905 by the two-digit rule: before any PC
      {"1/5/2015", Unavailable},    {"2014-04-01", Unavailable},  {"04-01-2014", Unavailable},
      {"04/01/14xx", Unavailable},  {"Apr 1 2014", Unavailable},  {"04/01/2014 12:00", Unavailable},
      {"01/01/1979", Unavailable},  {"12/31/2099", "2099-12-31"}, {"01/01/2100", Unavailable},
  };
  for (const auto& row : table) {
    const SmbiosFacts facts = Parse(WithBios(Bios("Acme", "1", row.stored)));
    EXPECT_EQ(facts.biosReleaseDate, row.stored);
    EXPECT_EQ(facts.biosReleaseDateIso, row.iso) << row.stored;
  }
}

// The chassis type is the low 7 bits (bit 7 says whether it has a lock). 0 is no type; a type
// newer than the list keeps its number without a name.
TEST(SmbiosTable, TheChassisTypeItsNameAndWhetherItIsANotebook) {
  const struct {
    std::uint8_t stored;
    std::optional<std::uint8_t> type;
    Text name;
    bool notebook;
  } table[] = {
      {0x03, 3, "Desktop", false},
      {0x83, 3, "Desktop", false},
      {0x89, 9, "Laptop", true},
      {0x0A, 10, "Notebook", true},
      {0x0E, 14, "Sub Notebook", true},
      {0x1F, 31, "Convertible", true},
      {0x20, 32, "Detachable", true},
      {0x24, 36, "Stick PC", false},
      {0x25, 37, Unavailable, false},
      {0x7F, 127, Unavailable, false},
      {0x00, std::nullopt, Unavailable, false},
      {0x80, std::nullopt, Unavailable, false},
  };
  for (const auto& row : table) {
    const SmbiosFacts facts = Parse(WithChassis(row.stored));
    EXPECT_EQ(facts.chassisType, row.type) << int(row.stored);
    EXPECT_EQ(facts.chassisTypeName, row.name) << int(row.stored);
    EXPECT_EQ(facts.notebookChassis, row.notebook) << int(row.stored);
  }
  // A chassis structure that ends before its type byte.
  EXPECT_EQ(Parse(RawSmbios(3, 0, Join({SmbiosStructure(3, 5).Build(), EndOfTable()}))).chassisType,
            std::nullopt);
}

// Bytes of no shape at all: whatever comes out keeps every rule, and reading stays within them.
TEST(SmbiosTable, GarbageKeepsEveryRule) {
  std::uint32_t seed = 12345;
  for (int round = 0; round < 200; ++round) {
    Bytes bytes(static_cast<std::size_t>(round * 7 % 300));
    for (std::uint8_t& byte : bytes) {
      seed = seed * 1103515245 + 12345;
      byte = static_cast<std::uint8_t>(seed >> 16);
    }
    if (bytes.size() >= 8) { // a header that covers the bytes, so that the walk sees them
      bytes[4] = static_cast<std::uint8_t>(bytes.size() - 8);
      bytes[5] = static_cast<std::uint8_t>((bytes.size() - 8) >> 8);
      bytes[6] = bytes[7] = 0;
    }
    Parse(bytes);
  }
  Parse(RawSmbios(3, 0, Bytes(64, 0x00)));
  Parse(RawSmbios(3, 0, Bytes(64, 0xFF)));
}
