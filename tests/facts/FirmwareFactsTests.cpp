// The firmware reader: how it fetches a table whose size may change between calls (scripted calls,
// for the cases no real system can be made to show), and the SMBIOS table Wine hands over for real,
// against what Wine builds it from: the Linux host's DMI files (/sys/class/dmi/id), where the host
// has them and lets them be read, and the D-Bus machine id for the UUID where it has no product_uuid.
#include "native/facts/FirmwareFacts.h"

#include "native/formats/SmbiosChassis.h"

#include "native/core/Exception.h"
#include "tests/facts/UnixHost.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using FactsTests::UnixFileLine;
using FactsTests::UnixFileText;

namespace {

constexpr DWORD RawSmbiosProvider = 0x52534D42; // 'RSMB'

// One scripted answer of the call: the size it says, and whether it fails (returning 0 with the
// error). The bytes it copies, when the buffer holds the size, are 0, 1, 2, ...
struct Answer {
  unsigned int size;
  DWORD error = ERROR_SUCCESS;
};

// A call that gives the answers in turn and records the buffer sizes it was handed.
struct ScriptedTable {
  std::vector<Answer> answers;
  std::vector<unsigned int> asked;

  FirmwareTableCall Call() {
    return [this](void* buffer, unsigned int size) -> unsigned int {
      asked.push_back(size);
      const Answer answer = answers.at(asked.size() - 1);
      if (answer.error != ERROR_SUCCESS || answer.size == 0) {
        SetLastError(answer.error);
        return 0;
      }
      if (buffer && answer.size <= size) {
        auto* bytes = static_cast<std::uint8_t*>(buffer);
        for (unsigned int i = 0; i < answer.size; ++i)
          bytes[i] = static_cast<std::uint8_t>(i);
      }
      return answer.size;
    };
  }
};

std::vector<std::uint8_t> Counting(unsigned int size) {
  std::vector<std::uint8_t> bytes(size);
  for (unsigned int i = 0; i < size; ++i)
    bytes[i] = static_cast<std::uint8_t>(i);
  return bytes;
}

// A DMI file of the Linux host as Wine reads it: its first line, trimmed; unavailable when the host
// has no such file or does not let it be read (product_serial is root's alone), or when it is blank.
std::optional<std::string> DmiText(const char* name) {
  std::string line = UnixFileLine(std::string("/sys/class/dmi/id/") + name);
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  line.erase(line.begin(), std::find_if_not(line.begin(), line.end(), blank));
  line.erase(std::find_if_not(line.rbegin(), line.rend(), blank).base(), line.end());
  if (line.empty())
    return std::nullopt;
  return line;
}

std::string Upper(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

} // namespace

TEST(FirmwareTable, SizeThenTableWithAsManyReadsAsTheTableNeeds) {
  const struct {
    const char* what;
    std::vector<Answer> answers;
    std::vector<unsigned int> asked; // the buffer sizes handed to the call
    unsigned int size;               // the bytes read
  } cases[] = {
      {"the size, then the table", {{131}, {131}}, {0, 131}, 131},
      {"a table that grew once", {{100}, {120}, {120}}, {0, 100, 120}, 120},
      {"a table that grew three times", {{10}, {20}, {30}, {40}, {40}}, {0, 10, 20, 30, 40}, 40},
      {"a table that shrank", {{200}, {150}}, {0, 200}, 150},
      {"a table of one byte", {{1}, {1}}, {0, 1}, 1},
  };
  for (const auto& c : cases) {
    ScriptedTable table{c.answers, {}};
    EXPECT_EQ(ReadFirmwareTable(table.Call()), Counting(c.size)) << c.what;
    EXPECT_EQ(table.asked, c.asked) << c.what;
  }
}

TEST(FirmwareTable, FailuresThrowTheSystemsErrorAndReadNoFurther) {
  const struct {
    const char* what;
    std::vector<Answer> answers;
    long code;
    size_t calls;
  } cases[] = {
      {"the size cannot be asked", {{0, ERROR_ACCESS_DENIED}}, static_cast<long>(0x80070005), 1},
      {"no such table", {{0, ERROR_NOT_FOUND}}, static_cast<long>(0x80070490), 1},
      {"the read fails", {{64}, {0, ERROR_INVALID_FUNCTION}}, static_cast<long>(0x80070001), 2},
      {"a failure without an error", {{0, ERROR_SUCCESS}}, static_cast<long>(E_FAIL), 1},
      {"a table that keeps growing", {{10}, {20}, {30}, {40}, {50}, {60}}, static_cast<long>(0x8007007A), 5},
      {"a size no table has", {{0xFFFFFFFFu}}, static_cast<long>(0x8007007A), 1},
      {"a table that grows past the limit",
       {{64}, {MaxFirmwareTableSize + 1}},
       static_cast<long>(0x8007007A),
       2},
  };
  for (const auto& c : cases) {
    ScriptedTable table{c.answers, {}};
    try {
      ReadFirmwareTable(table.Call());
      ADD_FAILURE() << c.what << ": no exception";
    } catch (const Win32Exception& failure) {
      EXPECT_EQ(failure.code, c.code) << c.what;
      EXPECT_NE(failure.message.find(L"ReadFirmwareTable"), std::wstring::npos) << c.what;
    }
    EXPECT_EQ(table.asked.size(), c.calls) << c.what;
  }
}

// The bytes are the platform's own: the same the call gives, with a header that says how long the
// table is.
TEST(FirmwareFacts, TheRawDataIsWhatTheSystemGives) {
  const std::vector<std::uint8_t> data = ReadRawSmbiosData();
  const UINT size = GetSystemFirmwareTable(RawSmbiosProvider, 0, nullptr, 0);
  ASSERT_GT(size, 8u);
  std::vector<std::uint8_t> direct(size);
  ASSERT_EQ(GetSystemFirmwareTable(RawSmbiosProvider, 0, direct.data(), size), size);
  EXPECT_EQ(data, direct);
  const std::uint32_t length =
      data[4] | (data[5] << 8) | (data[6] << 16) | (static_cast<std::uint32_t>(data[7]) << 24);
  EXPECT_EQ(length + 8, data.size());
}

TEST(FirmwareFacts, TheFactsOfWinesTableAreTheUnixHostsDmiFacts) {
  const SmbiosFacts facts = ReadFirmwareFacts();
  ASSERT_TRUE(facts.version);
  const std::vector<std::uint8_t> data = ReadRawSmbiosData();
  EXPECT_EQ(facts.version->major, data[1]);
  EXPECT_EQ(facts.version->minor, data[2]);

  const struct {
    const char* file;
    const std::optional<std::string>& fact;
  } texts[] = {
      {"bios_vendor", facts.biosVendor},         {"bios_version", facts.biosVersion},
      {"bios_date", facts.biosReleaseDate},      {"sys_vendor", facts.systemManufacturer},
      {"product_name", facts.systemProductName}, {"product_serial", facts.systemSerialNumber},
      {"board_vendor", facts.boardManufacturer}, {"board_name", facts.boardProduct},
  };
  for (const auto& text : texts)
    EXPECT_EQ(text.fact, DmiText(text.file)) << text.file;

  // The UUID: the host's product_uuid; without one, Wine makes it of the D-Bus machine id's 16
  // bytes, and without that it is all 0xFF bytes, which says "not set".
  if (const auto productUuid = DmiText("product_uuid")) {
    EXPECT_EQ(facts.systemUuid, Upper(*productUuid));
  } else if (const std::string id = UnixFileLine("/var/lib/dbus/machine-id"); id.size() == 32) {
    const std::string uuid = id.substr(0, 8) + "-" + id.substr(8, 4) + "-" + id.substr(12, 4) + "-" +
                             id.substr(16, 4) + "-" + id.substr(20);
    EXPECT_EQ(facts.systemUuid, Upper(uuid));
  } else {
    EXPECT_EQ(facts.systemUuid, std::nullopt);
  }

  // The chassis type: the host's number, or 2 ("Unknown") where it has none.
  const auto chassis = DmiText("chassis_type");
  EXPECT_EQ(facts.chassisType, chassis ? std::atoi(chassis->c_str()) : 2);
  EXPECT_EQ(facts.notebookChassis, facts.chassisType && IsNotebookChassis(*facts.chassisType));
}
