/*
 * Tests the text forms of a drive type and a volume serial number.
 */
#include "native/facts/DriveText.h"

#include <gtest/gtest.h>

using namespace Tavrin::Native;

TEST(DriveText, TypesByName) {
  const wchar_t* const names[] = {L"unknown", L"no root directory", L"removable", L"fixed", L"network",
                                  L"CD-ROM",  L"RAM disk"};
  for (unsigned int type = 0; type < 7; ++type)
    EXPECT_EQ(DriveTypeName(type), names[type]);
  // Numbers past the seven named types fall back to "type" and the value in decimal, unsigned even
  // at 0xFFFFFFFF.
  EXPECT_EQ(DriveTypeName(7), L"type 7");
  EXPECT_EQ(DriveTypeName(0xFFFFFFFF), L"type 4294967295");
}

TEST(DriveText, SerialNumbersAsTwoHalves) {
  // The high and low 16 bits each print as four uppercase, zero-padded hex digits.
  EXPECT_EQ(VolumeSerialText(0x1234ABCD), L"1234-ABCD");
  EXPECT_EQ(VolumeSerialText(0x0000000F), L"0000-000F");
  EXPECT_EQ(VolumeSerialText(0), L"0000-0000");
  EXPECT_EQ(VolumeSerialText(0xFFFFFFFF), L"FFFF-FFFF");
}
