// The host's own key in the machine's registry (redirected to a scratch key): the administrator's
// policy values, and the device id and agent id the host keeps there.
#include "host/delivery/DeviceIdText.h"
#include "host/delivery/FleetPolicy.h"
#include "host/delivery/MachineIdentity.h"
#include "host/delivery/MachineKey.h"
#include "native/core/Exception.h"
#include "native/text/Utf8.h"
#include "tests/support/KeyAccessList.h"
#include "tests/support/RegistryOverride.h"

#include <gtest/gtest.h>
#include <windows.h>

using TestSupport::RegistryOverride;

namespace {

// This is the host's key. Every read and write in these tests goes to the scratch key that
// RegistryOverride puts in place of HKEY_LOCAL_MACHINE.
const std::wstring Key = L"SOFTWARE\\Tavrin\\Inventory";

// A value as stored, and the problem a run finds in it.
struct StoredValue {
  const wchar_t* name;
  DWORD type;
  std::vector<BYTE> bytes;
  // The problem is matched as a part of the thrown message, not as the whole message.
  const char* problem;
};

// The message of what the call throws, or "(nothing thrown)".
template <class Call> std::string Thrown(Call call) {
  // Only Tavrin::Native::Exception is caught here; any other exception leaves the helper and fails
  // the test.
  try {
    call();
  } catch (const Tavrin::Native::Exception& error) {
    return ToUtf8(error.message);
  }
  return "(nothing thrown)";
}

std::wstring StoredText(const wchar_t* name) {
  RegistryOverride::Value value;
  if (!RegistryOverride::ReadRaw(HKEY_LOCAL_MACHINE, Key, name, value))
    return L"(missing)";
  // The bytes are read as UTF-16 and the byte count is halved, so an odd last byte is dropped.
  // Going through c_str cuts the text at its first NUL, so a stored terminator is not part of the
  // result.
  return std::wstring(reinterpret_cast<const wchar_t*>(value.bytes.data()), value.bytes.size() / 2).c_str();
}

std::wstring ReadComputerName() {
  wchar_t name[256];
  DWORD size = 256;
  EXPECT_TRUE(GetComputerNameExW(ComputerNamePhysicalDnsHostname, name, &size));
  // On success, size holds the number of characters without the terminator.
  return std::wstring(name, size);
}

// The system reads the computer's name from the machine's key, which the test redirects: the
// scratch key gets the real name, read before.
class MachineKey : public ::testing::Test {
protected:
  MachineKey() {
    // Runs after the members are made: the real name, read first, is written into the redirected
    // key from which the system reads the computer's name.
    RegistryOverride::SetString(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Services\\Tcpip\\Parameters",
                                L"Hostname", computerName);
  }
  std::wstring ComputerName() const { return computerName; }

  // This member is declared before registry, so it is read before the redirection exists. Swapping
  // the two members would read the name through the scratch key.
  const std::wstring computerName = ReadComputerName();
  RegistryOverride registry;
};

} // namespace

// An empty scratch key gives no server, no format and no outbox, and nothing is thrown.
TEST_F(MachineKey, NoKeyIsNoPolicy) {
  const FleetPolicy policy = ReadFleetPolicy();
  EXPECT_FALSE(policy.hasServer);
  EXPECT_FALSE(policy.hasFormat);
  EXPECT_TRUE(policy.outbox.empty());
}

TEST_F(MachineKey, ThePolicyValuesAreRead) {
  // The variable lets the REG_EXPAND_SZ outbox expand to D:\Shared\Outbox.
  SetEnvironmentVariableW(L"TAVRIN_TEST_SHARE", L"D:\\Shared");
  RegistryOverride::SetString(HKEY_LOCAL_MACHINE, Key, L"Server", L"https://ocs.example.com/ocsinventory");
  RegistryOverride::SetString(HKEY_LOCAL_MACHINE, Key, L"Format", L"GLPI");
  // REG_EXPAND_SZ is accepted for Outbox, although the same type is refused for Format in the
  // hostile cases.
  RegistryOverride::SetString(HKEY_LOCAL_MACHINE, Key, L"Outbox", L"%TAVRIN_TEST_SHARE%\\Outbox",
                              REG_EXPAND_SZ);
  const FleetPolicy policy = ReadFleetPolicy();
  ASSERT_TRUE(policy.hasServer);
  EXPECT_EQ(policy.server.host, L"ocs.example.com");
  EXPECT_TRUE(policy.server.secure);
  ASSERT_TRUE(policy.hasFormat);
  EXPECT_EQ(policy.format, FleetFormat::Glpi);
  EXPECT_EQ(policy.outbox, L"D:\\Shared\\Outbox");
  SetEnvironmentVariableW(L"TAVRIN_TEST_SHARE", nullptr);
}

// A text stored without its terminator is its whole characters; an odd last byte is none.
TEST_F(MachineKey, AnUnterminatedTextIsReadWithoutReadingPastIt) {
  RegistryOverride::SetRaw(
      HKEY_LOCAL_MACHINE, Key, L"Server", REG_SZ,
      std::vector<BYTE>{'h', 0, 't', 0, 't', 0, 'p', 0, ':', 0, '/', 0, '/', 0, 'x', 0, 'y'});
  const FleetPolicy policy = ReadFleetPolicy();
  ASSERT_TRUE(policy.hasServer);
  EXPECT_EQ(policy.server.text, L"http://x");
}

TEST_F(MachineKey, HostilePolicyValuesAreErrorsThatNameTheValue) {
  // 3000 characters is past the 2048-character limit named in the expected message.
  const std::wstring longText(3000, L'a');
  // The type 0x12345 is named by its decimal value, 65536 + 8192 + 768 + 64 + 5 = 74565. The {0,
  // 0} bytes are a bare terminator, which reads as an empty text.
  const StoredValue cases[] = {
      {L"Server", REG_DWORD, {1, 0, 0, 0}, "Server is of type REG_DWORD, not text"},
      {L"Server", REG_MULTI_SZ, {'a', 0, 0, 0, 0, 0}, "Server is of type REG_MULTI_SZ, not text"},
      {L"Server", REG_BINARY, {}, "Server is of type REG_BINARY, not text"},
      {L"Server", 0x12345, {1}, "Server is of type 74565, not text"},
      {L"Server",
       REG_SZ,
       {reinterpret_cast<const BYTE*>(longText.data()),
        reinterpret_cast<const BYTE*>(longText.data() + longText.size())},
       "Server is longer than 2048 characters"},
      {L"Server",
       REG_SZ,
       {'f', 0, 't', 0, 'p', 0, ':', 0, '/', 0, '/', 0, 'x', 0, 0, 0},
       "Server is no server URL: the scheme is not http or https"},
      {L"Server", REG_SZ, {0, 0}, "Server is empty"},
      {L"Format", REG_SZ, {'x', 0, 'm', 0, 'l', 0, 0, 0}, "Format is neither ocs nor glpi"},
      {L"Format", REG_EXPAND_SZ, {'o', 0, 'c', 0, 's', 0, 0, 0}, "Format is of type REG_EXPAND_SZ, not text"},
      {L"Outbox", REG_SZ, {'r', 0, 'e', 0, 'l', 0, 0, 0}, "Outbox is no absolute folder path"},
      {L"Outbox", REG_DWORD, {1, 0, 0, 0}, "Outbox is of type REG_DWORD, not text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    // Each case sets one value alone and deletes it afterwards, so the next case sees only its own
    // value. The check after the loop shows that the key is back to having no policy.
    RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, Key, c.name, c.type, c.bytes);
    const std::string message = Thrown([] { ReadFleetPolicy(); });
    // rfind from position 0 returning 0 means the message starts with the name of the value's full
    // path.
    EXPECT_EQ(message.rfind("the policy value HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavrin\\Inventory\\", 0), 0u)
        << message;
    EXPECT_NE(message.find(c.problem), std::string::npos) << message;
    RegistryOverride::DeleteValue(HKEY_LOCAL_MACHINE, Key, c.name);
  }
  EXPECT_EQ(Thrown([] { ReadFleetPolicy(); }), "(nothing thrown)");
}

// The device id is the computer's name, a dash and the kept time. After sleeping past a second, a
// newly made time would differ, so an equal id and an unchanged stored value show that the first
// time was kept.
TEST_F(MachineKey, TheDeviceIdIsMadeOnceAndKept) {
  const std::string first = MachineDeviceId();
  const std::wstring time = StoredText(L"DeviceIdTime");
  EXPECT_TRUE(IsDeviceIdTime(time)) << ToUtf8(time);
  EXPECT_EQ(first, ToUtf8(ComputerName() + L"-" + time));
  Sleep(1100); // a new one would have another second
  EXPECT_EQ(MachineDeviceId(), first);
  EXPECT_EQ(StoredText(L"DeviceIdTime"), time);
}

TEST_F(MachineKey, AKeptDeviceIdTimeIsUsedAsItIs) {
  // A valid kept time is joined to the name as it is stored, whatever its date.
  RegistryOverride::SetString(HKEY_LOCAL_MACHINE, Key, L"DeviceIdTime", L"2020-01-02-03-04-05");
  EXPECT_EQ(MachineDeviceId(), ToUtf8(ComputerName()) + "-2020-01-02-03-04-05");
}

TEST_F(MachineKey, AKeptIdOfTheWrongShapeIsRefusedAndLeftAsItIs) {
  // The 400 bytes of 'a' read as 200 UTF-16 characters, past the 64-character limit. The REG_SZ
  // bytes 2, 0, 0, 0, 0, 0 read as "20".
  const StoredValue cases[] = {
      {L"DeviceIdTime", REG_DWORD, {1, 0, 0, 0}, "DeviceIdTime is of type REG_DWORD, not text"},
      {L"DeviceIdTime", REG_SZ, {'2', 0, '0', 0, 0, 0}, "DeviceIdTime is no device id time: \"20\""},
      {L"DeviceIdTime", REG_SZ, std::vector<BYTE>(400, 'a'), "DeviceIdTime is longer than 64 characters"},
      {L"AgentId", REG_SZ, {'A', 0, 0, 0}, "AgentId is no GLPI agent id: \"A\""},
      {L"AgentId", REG_BINARY, {1, 2, 3}, "AgentId is of type REG_BINARY, not text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, Key, c.name, c.type, c.bytes);
    // The value's name chooses the reader: AgentId goes to MachineAgentId, and every other case
    // goes to MachineDeviceId.
    const std::string message = Thrown([&] {
      if (std::wstring(c.name) == L"AgentId")
        MachineAgentId();
      else
        MachineDeviceId();
    });
    EXPECT_NE(message.find("the kept value HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavrin\\Inventory\\" +
                           std::string(c.problem)),
              std::string::npos)
        << message;
    EXPECT_NE(message.find("delete the value to have a new one made"), std::string::npos) << message;
    // The refused value must still be there with the same type and the same bytes: a refusal does
    // not overwrite it.
    RegistryOverride::Value value;
    ASSERT_TRUE(RegistryOverride::ReadRaw(HKEY_LOCAL_MACHINE, Key, c.name, value));
    EXPECT_EQ(value.type, c.type);
    EXPECT_EQ(value.bytes, c.bytes);
    RegistryOverride::DeleteValue(HKEY_LOCAL_MACHINE, Key, c.name);
  }
}

// The stored text equals the returned id, and a second call returns the same id.
TEST_F(MachineKey, TheAgentIdIsALowerCaseUuidMadeOnce) {
  const std::string id = MachineAgentId();
  EXPECT_TRUE(IsAgentId(FromUtf8(id))) << id;
  EXPECT_EQ(MachineAgentId(), id);
  EXPECT_EQ(StoredText(L"AgentId"), FromUtf8(id));
}

TEST_F(MachineKey, AKeyThatCannotBeWrittenGivesNoIdUnlessOneIsKept) {
  // The key is created first so that an access list can be put on it.
  RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, Key);
  {
    // The SDDL grants only key read to Everyone in a protected list, so making and storing a new
    // time fails with Windows error 5.
    const TestSupport::KeyAccessList readOnly(HKEY_LOCAL_MACHINE, Key, L"D:P(A;;KR;;;WD)");
    const std::string message = Thrown([] { MachineDeviceId(); });
    EXPECT_EQ(
        message.rfind("the device id time cannot be kept: HKEY_LOCAL_MACHINE\\SOFTWARE\\Tavrin\\Inventory "
                      "cannot be written (Windows error 5); run once as an administrator or as SYSTEM",
                      0),
        0u)
        << message;
  }
  // After the block, the key takes writes again, as the next line shows, but the failed call
  // stored nothing.
  EXPECT_EQ(StoredText(L"DeviceIdTime"), L"(missing)");
  RegistryOverride::SetString(HKEY_LOCAL_MACHINE, Key, L"DeviceIdTime", L"2021-02-03-04-05-06");
  // With a valid time already kept, nothing has to be written, so a read-only key still gives the
  // id.
  const TestSupport::KeyAccessList readOnly(HKEY_LOCAL_MACHINE, Key, L"D:P(A;;KR;;;WD)");
  EXPECT_EQ(MachineDeviceId(), ToUtf8(ComputerName()) + "-2021-02-03-04-05-06");
}
