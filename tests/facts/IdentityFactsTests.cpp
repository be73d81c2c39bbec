// The identity of the test prefix's computer, against what the platform and the Linux host hold.
// Wine answers NetGetJoinInformation with a fixed workgroup, so the other memberships come from
// scripted entries of the NetApi table; every other call is Wine's own.
#include "native/facts/IdentityFacts.h"

#include "native/facts/NetApi.h"
#include "tests/facts/UnixHost.h"
#include "tests/support/RegistryOverride.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using FactsTests::Lines;
using FactsTests::UnixFileLine;
using FactsTests::UnixFileText;
using TestSupport::RegistryOverride;

namespace {

const wchar_t CurrentVersion[] = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
const wchar_t TcpipParameters[] = L"System\\CurrentControlSet\\Services\\Tcpip\\Parameters";

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

std::wstring EnvironmentText(const wchar_t* name) {
  wchar_t value[512] = L"";
  const DWORD length = GetEnvironmentVariableW(name, value, 512);
  return length > 0 && length < 512 ? value : L"";
}

// The real machine's string value (no redirection), or empty text.
std::wstring MachineString(const wchar_t* path, const wchar_t* name) {
  wchar_t text[512] = L"";
  DWORD size = sizeof text;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, path, name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
    return L"";
  return text;
}

// The prefix's DNS domain (a value Wine's GetComputerNameExW reads) set for the length of a test
// and then put back as it was.
class PrefixDnsDomain {
public:
  explicit PrefixDnsDomain(const std::wstring& domain) : saved(MachineString(TcpipParameters, L"Domain")) {
    Set(domain);
  }
  ~PrefixDnsDomain() { Set(saved); }
  PrefixDnsDomain(const PrefixDnsDomain&) = delete;
  PrefixDnsDomain& operator=(const PrefixDnsDomain&) = delete;

private:
  static void Set(const std::wstring& domain) {
    const LSTATUS result =
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, TcpipParameters, L"Domain", REG_SZ, domain.c_str(),
                        static_cast<DWORD>((domain.size() + 1) * sizeof(wchar_t)));
    EXPECT_EQ(result, ERROR_SUCCESS);
  }
  std::wstring saved;
};

// Scripted answers of NetGetJoinInformation; every buffer it hands out is counted until freed.
struct ScriptedJoin {
  NET_API_STATUS result = ERROR_SUCCESS;
  std::uint32_t status = 0; // written as the call writes it, also outside the enumeration
  const wchar_t* name = nullptr;
};
ScriptedJoin script;
std::vector<void*> handedOut;

NET_API_STATUS WINAPI FakeGetJoinInformation(LPCWSTR, LPWSTR* name, PNETSETUP_JOIN_STATUS status) {
  if (script.name) {
    const std::size_t length = std::wcslen(script.name);
    auto* copy = new wchar_t[length + 1];
    std::wmemcpy(copy, script.name, length + 1);
    handedOut.push_back(copy);
    *name = copy;
  }
  std::memcpy(status, &script.status, sizeof script.status);
  return script.result;
}

NET_API_STATUS WINAPI FakeBufferFree(LPVOID buffer) {
  for (auto it = handedOut.begin(); it != handedOut.end(); ++it) {
    if (*it == buffer) {
      handedOut.erase(it);
      delete[] static_cast<wchar_t*>(buffer);
      return ERROR_SUCCESS;
    }
  }
  ADD_FAILURE() << "a buffer the call did not hand out was freed";
  return ERROR_INVALID_PARAMETER;
}

} // namespace

TEST(IdentityFacts, ComputerNamesOfTheUnixHost) {
  const IdentityFacts facts = ReadIdentityFacts();
  // Wine's DNS host name is the Unix host name; its NetBIOS name that name's first label, in
  // capitals and cut to 15 characters, as GetComputerNameW gives it too.
  const std::wstring hostName = Wide(UnixFileLine("/proc/sys/kernel/hostname"));
  ASSERT_FALSE(hostName.empty());
  std::wstring netBios = hostName.substr(0, hostName.find(L'.')).substr(0, 15);
  for (wchar_t& c : netBios)
    c = static_cast<wchar_t>(std::towupper(c));
  wchar_t computerName[MAX_COMPUTERNAME_LENGTH + 1] = L"";
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  ASSERT_TRUE(GetComputerNameW(computerName, &size));
  ASSERT_TRUE(facts.netBiosName && facts.dnsHostName && facts.dnsDomain);
  EXPECT_EQ(*facts.netBiosName, computerName);
  EXPECT_EQ(*facts.netBiosName, netBios);
  EXPECT_EQ(*facts.dnsHostName, hostName.substr(0, hostName.find(L'.')));
  EXPECT_EQ(*facts.dnsDomain, MachineString(TcpipParameters, L"Domain"));
}

TEST(IdentityFacts, DnsDomainOfThePrefixWhateverItHolds) {
  // A domain longer than the first buffer, and one holding control characters, come back whole.
  const std::wstring domains[] = {L"corp.example.test", std::wstring(300, L'd') + L".test", L"ex\tam\x1Bple"};
  for (const std::wstring& domain : domains) {
    const PrefixDnsDomain prefix(domain);
    const IdentityFacts facts = ReadIdentityFacts();
    ASSERT_TRUE(facts.dnsDomain);
    EXPECT_EQ(*facts.dnsDomain, domain);
    ASSERT_TRUE(facts.dnsHostName);
    EXPECT_EQ(facts.dnsHostName->find(L'.'), std::wstring::npos);
  }
}

TEST(IdentityFacts, MembershipAsWineAnswersIt) {
  LPWSTR name = nullptr;
  NETSETUP_JOIN_STATUS status = NetSetupUnknownStatus;
  ASSERT_EQ(NetGetJoinInformation(nullptr, &name, &status), 0u);
  const NNetApiBuffer owner(name);
  const IdentityFacts facts = ReadIdentityFacts();
  ASSERT_TRUE(facts.join);
  EXPECT_EQ(facts.join->kind, JoinFacts::Workgroup);
  EXPECT_EQ(static_cast<int>(facts.join->kind), static_cast<int>(status));
  EXPECT_EQ(facts.join->name, name);
}

TEST(IdentityFacts, MembershipOfEveryKindAndEveryFailure) {
  const struct {
    ScriptedJoin answer;
    bool available;
    JoinFacts::Kind kind;
    const wchar_t* name;
  } cases[] = {
      {{ERROR_SUCCESS, 3, L"CORP"}, true, JoinFacts::Domain, L"CORP"},
      {{ERROR_SUCCESS, 2, L"WORKGROUP"}, true, JoinFacts::Workgroup, L"WORKGROUP"},
      {{ERROR_SUCCESS, 1, nullptr}, true, JoinFacts::Unjoined, L""},
      {{ERROR_SUCCESS, 0, nullptr}, true, JoinFacts::Unknown, L""},
      {{ERROR_SUCCESS, 3, L"C\x1BORP\tX"}, true, JoinFacts::Domain, L"C\x1BORP\tX"},
      {{ERROR_ACCESS_DENIED, 3, L"CORP"}, false, JoinFacts::Unknown, nullptr},
      {{ERROR_NOT_ENOUGH_MEMORY, 0, nullptr}, false, JoinFacts::Unknown, nullptr},
      {{ERROR_SUCCESS, 4, L"CORP"}, false, JoinFacts::Unknown, nullptr},
      {{ERROR_SUCCESS, 0xFFFFFFFF, nullptr}, false, JoinFacts::Unknown, nullptr},
  };
  {
    NetApiOverride netApi;
    netApi.Table().NetGetJoinInformation = FakeGetJoinInformation;
    netApi.Table().NetApiBufferFree = FakeBufferFree;
    for (const auto& sample : cases) {
      script = sample.answer;
      const IdentityFacts facts = ReadIdentityFacts();
      EXPECT_TRUE(handedOut.empty()) << "every buffer handed out is freed";
      ASSERT_EQ(facts.join.has_value(), sample.available) << "status " << sample.answer.status;
      if (!sample.available)
        continue;
      EXPECT_EQ(facts.join->kind, sample.kind);
      EXPECT_EQ(facts.join->name, sample.name);
    }
  }
  // The real entries are back.
  EXPECT_EQ(NetApi().NetGetJoinInformation, &::NetGetJoinInformation);
  EXPECT_EQ(NetApi().NetApiBufferFree, &::NetApiBufferFree);
}

TEST(IdentityFacts, TheUserRunningThisProgram) {
  const IdentityFacts facts = ReadIdentityFacts();
  wchar_t name[UNLEN + 1] = L"";
  DWORD size = UNLEN + 1;
  ASSERT_TRUE(GetUserNameW(name, &size));
  ASSERT_TRUE(facts.userName && facts.userDomain && facts.netBiosName);
  EXPECT_EQ(*facts.userName, name);
  EXPECT_EQ(*facts.userName, EnvironmentText(L"USERNAME"));
  // Under Wine the account is a local one: its domain is the computer.
  EXPECT_EQ(*facts.userDomain, *facts.netBiosName);
}

TEST(IdentityFacts, InstallDateOfThePrefix) {
  DWORD stored = 0;
  DWORD size = sizeof stored;
  ASSERT_EQ(RegGetValueW(HKEY_LOCAL_MACHINE, CurrentVersion, L"InstallDate", RRF_RT_REG_DWORD, nullptr,
                         &stored, &size),
            ERROR_SUCCESS);
  const IdentityFacts facts = ReadIdentityFacts();
  ASSERT_TRUE(facts.installDate);
  EXPECT_EQ(*facts.installDate, stored);
}

TEST(IdentityFacts, InstallDateOnlyFromAFourByteDword) {
  RegistryOverride registry;
  const DWORD date = 1700000000;
  const unsigned char eightBytes[8] = {0x00, 0xF1, 0x53, 0x65, 0, 0, 0, 0};
  const struct {
    DWORD type;
    const void* data;
    DWORD size;
    bool available;
    unsigned long expected;
  } cases[] = {
      {REG_DWORD, &date, 4, true, 1700000000},
      {REG_DWORD, "\0\0\0\0", 4, true, 0},
      {REG_DWORD, "\xFF\xFF\xFF\xFF", 4, true, 0xFFFFFFFF},
      {REG_SZ, L"1700000000", 22, false, 0},
      {REG_BINARY, &date, 3, false, 0},
      {REG_BINARY, &date, 4, false, 0},
      {REG_QWORD, eightBytes, 8, false, 0},
      {REG_DWORD, eightBytes, 8, false, 0},
      {REG_DWORD, &date, 2, false, 0},
      {REG_DWORD, nullptr, 0, false, 0},
      {REG_DWORD_BIG_ENDIAN, &date, 4, false, 0},
  };
  EXPECT_FALSE(ReadIdentityFacts().installDate) << "no value";
  for (const auto& sample : cases) {
    RegistryOverride::SetRaw(HKEY_LOCAL_MACHINE, CurrentVersion, L"InstallDate", sample.type, sample.data,
                             sample.size);
    const IdentityFacts facts = ReadIdentityFacts();
    ASSERT_EQ(facts.installDate.has_value(), sample.available)
        << "type " << sample.type << ", size " << sample.size;
    if (sample.available) {
      EXPECT_EQ(*facts.installDate, sample.expected);
    }
  }
}

TEST(IdentityFacts, BootTimeOfTheUnixHost) {
  // The kernel's boot time, in seconds since 1970.
  long long kernelBoot = 0;
  for (const std::string& line : Lines(UnixFileText("/proc/stat"))) {
    if (line.compare(0, 6, "btime ") == 0)
      kernelBoot = std::atoll(line.c_str() + 6);
  }
  ASSERT_GT(kernelBoot, 0);
  const IdentityFacts facts = ReadIdentityFacts();
  ASSERT_TRUE(facts.bootTime);
  EXPECT_NEAR(static_cast<double>(*facts.bootTime), static_cast<double>(kernelBoot), 2.0);
}

TEST(IdentityFacts, TimeZoneAsWineDerivesItFromTheUnixZone) {
  const IdentityFacts facts = ReadIdentityFacts();
  ASSERT_TRUE(facts.timeZone);
  TIME_ZONE_INFORMATION zone{};
  const DWORD kind = GetTimeZoneInformation(&zone);
  ASSERT_NE(kind, TIME_ZONE_ID_INVALID);
  EXPECT_EQ(facts.timeZone->bias, zone.Bias);
  EXPECT_EQ(facts.timeZone->currentBias,
            zone.Bias + (kind == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : zone.StandardBias));

  // ctest runs this test also under other Unix zones (TZ): Wine finds the Windows zone of the same
  // rules, and none for Lord Howe Island, whose daylight saving time moves clocks by 30 minutes.
  const struct {
    const wchar_t* unixZone;
    const wchar_t* keyName;
    long bias;
  } zones[] = {
      {L"Asia/Kolkata", L"India Standard Time", -330},
      {L"Australia/Lord_Howe", nullptr, -630},
  };
  const std::wstring unixZone = EnvironmentText(L"TZ");
  if (unixZone.empty()) {
    // The prefix's zone, which Wine wrote into the registry when it made the prefix.
    ASSERT_TRUE(facts.timeZone->keyName);
    EXPECT_EQ(*facts.timeZone->keyName,
              MachineString(L"System\\CurrentControlSet\\Control\\TimeZoneInformation", L"TimeZoneKeyName"));
    return;
  }
  for (const auto& expected : zones) {
    if (unixZone != expected.unixZone)
      continue;
    EXPECT_EQ(facts.timeZone->bias, expected.bias);
    ASSERT_EQ(facts.timeZone->keyName.has_value(), expected.keyName != nullptr);
    if (expected.keyName) {
      EXPECT_EQ(*facts.timeZone->keyName, expected.keyName);
    }
    return;
  }
  FAIL() << "no expectation for TZ=" << std::string(unixZone.begin(), unixZone.end());
}
