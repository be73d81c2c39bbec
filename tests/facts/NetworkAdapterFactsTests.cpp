// The network adapters Wine lists from the Linux host, against what the host's own files say:
// /sys/class/net (interfaces, link-layer addresses, states), /proc/net/if_inet6 (IPv6 addresses
// with their prefixes), /proc/net/fib_trie and /proc/net/route (IPv4 addresses, their networks and
// the default gateway). Wine names each adapter after its Unix interface.
#include "native/facts/NetworkAdapterFacts.h"

#include "native/core/DynamicCall.h"
#include "native/core/Exception.h"
#include "tests/facts/UnixHost.h"

#include <winsock2.h>

#include <windows.h>

#include <iphlpapi.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cwctype>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Tavrin::Native;
using FactsTests::Lines;
using FactsTests::UnixFileLine;
using FactsTests::UnixFileText;
using FactsTests::UnixFolderNames;

namespace {

using RtlIpv6AddressToStringFunction = wchar_t*(WINAPI*)(const unsigned char*, wchar_t*);

// Compared with the number in each interface's /sys/class/net/<name>/type file, so loopback can be
// left out.
constexpr int UnixLoopbackType = 772; // ARPHRD_LOOPBACK

// Widens each byte to one wide character, which is enough for the ASCII names, link addresses and
// dotted numbers read from the host.
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Passes an empty std::function as the poll, for the tests that do not count polls.
std::vector<NetworkAdapterFacts> Adapters() { return ReadNetworkAdapters(std::function<void()>()); }

// Matches on friendlyName, which carries the Unix interface name. Returns a pointer into the given
// vector, valid only while that vector lives. With duplicate names the first one wins, and no
// match gives null.
const NetworkAdapterFacts* Named(const std::vector<NetworkAdapterFacts>& adapters, const std::string& name) {
  for (const NetworkAdapterFacts& adapter : adapters) {
    if (adapter.friendlyName == Wide(name))
      return &adapter;
  }
  return nullptr;
}

// One entry must match both the text and the prefix length. The same address listed with another
// prefix does not count.
bool Holds(const std::vector<NetworkAddress>& addresses, const std::wstring& address,
           unsigned int prefixLength) {
  for (const NetworkAddress& entry : addresses) {
    if (entry.address == address && entry.prefixLength == prefixLength)
      return true;
  }
  return false;
}

// The host's interfaces but loopback.
std::vector<std::string> UnixInterfaces() {
  std::vector<std::string> names;
  for (const std::string& name : UnixFolderNames("/sys/class/net")) {
    // atoi gives 0 for text it cannot read, and that keeps the interface in the list.
    if (std::atoi(UnixFileLine("/sys/class/net/" + name + "/type").c_str()) != UnixLoopbackType)
      names.push_back(name);
  }
  return names;
}

// An IPv4 address of /proc/net/route: a 32-bit number whose lowest byte is the first.
std::wstring RouteAddress(const std::string& hex) {
  const unsigned long number = std::strtoul(hex.c_str(), nullptr, 16);
  return std::to_wstring(number & 0xFF) + L"." + std::to_wstring((number >> 8) & 0xFF) + L"." +
         std::to_wstring((number >> 16) & 0xFF) + L"." + std::to_wstring(number >> 24);
}

unsigned long RouteNumber(const std::wstring& dotted) {
  unsigned long parts[4] = {};
  swscanf(dotted.c_str(), L"%lu.%lu.%lu.%lu", &parts[0], &parts[1], &parts[2], &parts[3]);
  return parts[0] | (parts[1] << 8) | (parts[2] << 16) | (parts[3] << 24);
}

unsigned int Bits(unsigned long mask) {
  unsigned int count = 0;
  for (; mask; mask >>= 1)
    count += mask & 1;
  return count;
}

// The host's own IPv4 addresses but loopback's: fib_trie's "/32 host LOCAL" entries.
std::set<std::wstring> UnixLocalIpv4Addresses() {
  std::set<std::wstring> addresses;
  std::string last;
  // A "|-- " line names an address, and a following "/32 host LOCAL" line marks that address as
  // one of the host's own. The set keeps each address once, however often it is listed.
  for (const std::string& line : Lines(UnixFileText("/proc/net/fib_trie"))) {
    const std::size_t leaf = line.find("|-- ");
    if (leaf != std::string::npos)
      last = line.substr(leaf + 4);
    else if (line.find("/32 host LOCAL") != std::string::npos && last.compare(0, 4, "127.") != 0)
      addresses.insert(Wide(last));
  }
  return addresses;
}

// The mask stays in the route file's byte order, so it can be ANDed with RouteNumber results.
struct Route {
  std::string interfaceName;
  std::wstring destination;
  std::wstring gateway;
  unsigned long mask = 0;
};

std::vector<Route> UnixRoutes() {
  std::vector<Route> routes;
  const std::vector<std::string> lines = Lines(UnixFileText("/proc/net/route"));
  // Starting at 1 skips the header line. A line that does not give eight fields is dropped.
  for (std::size_t index = 1; index < lines.size(); ++index) {
    std::istringstream fields(lines[index]);
    std::string name, destination, gateway, flags, references, use, metric, mask;
    if (fields >> name >> destination >> gateway >> flags >> references >> use >> metric >> mask)
      routes.push_back(
          {name, RouteAddress(destination), RouteAddress(gateway), std::strtoul(mask.c_str(), nullptr, 16)});
  }
  return routes;
}

} // namespace

TEST(NetworkAdapterFacts, EveryUnixInterfaceButLoopbackWithItsLinkAddressAndState) {
  const std::vector<NetworkAdapterFacts> adapters = Adapters();
  const std::vector<std::string> interfaces = UnixInterfaces();
  // A host with loopback alone would leave nothing to compare, so the test stops there.
  ASSERT_FALSE(interfaces.empty());
  EXPECT_EQ(adapters.size(), interfaces.size());
  // Accepts colon-separated pairs of uppercase hex, or the empty text of an interface without a
  // link address.
  const std::wregex linkAddress(L"([0-9A-F]{2}(:[0-9A-F]{2})*)?");
  for (const NetworkAdapterFacts& adapter : adapters) {
    EXPECT_NE(adapter.type, 24u) << "no loopback";
    EXPECT_TRUE(std::regex_match(adapter.macAddress, linkAddress)) << adapter.macAddress;
    for (const NetworkAddress& address : adapter.ipv4Addresses)
      EXPECT_LE(address.prefixLength, 32u) << address.address;
    for (const NetworkAddress& address : adapter.ipv6Addresses)
      EXPECT_LE(address.prefixLength, 128u) << address.address;
  }
  for (const std::string& name : interfaces) {
    const NetworkAdapterFacts* adapter = Named(adapters, name);
    ASSERT_NE(adapter, nullptr) << name;
    // sysfs writes the address in lowercase; it is raised to the adapter's uppercase form.
    std::wstring mac = Wide(UnixFileLine("/sys/class/net/" + name + "/address"));
    for (wchar_t& c : mac)
      c = static_cast<wchar_t>(std::towupper(c));
    EXPECT_EQ(adapter->macAddress, mac) << name;
    EXPECT_EQ(adapter->description, Wide(name));
    // Linux type 1 is Ethernet. Other link types are not checked against the adapter type.
    if (std::atoi(UnixFileLine("/sys/class/net/" + name + "/type").c_str()) == 1) {
      EXPECT_EQ(adapter->type, 6u) << "Ethernet";
    }
    const std::string state = UnixFileLine("/sys/class/net/" + name + "/operstate");
    // Only "up" and "down" are mapped. Other operstate values, such as "unknown", leave the status
    // unchecked.
    if (state == "up") {
      EXPECT_EQ(adapter->status, 1u) << name;
    }
    if (state == "down") {
      EXPECT_EQ(adapter->status, 2u) << name;
    }
  }
}

TEST(NetworkAdapterFacts, Ipv6AddressesAndPrefixesOfTheUnixHost) {
  auto platformText =
      DynamicCall::FindLoaded<RtlIpv6AddressToStringFunction>(L"ntdll.dll", "RtlIpv6AddressToStringW");
  // Without this export there is nothing to format against, so the test stops.
  ASSERT_NE(platformText, nullptr);
  const std::vector<NetworkAdapterFacts> adapters = Adapters();
  int seen = 0;
  // "fd000000000000000000000000000002 04 40 00 82 eth0": address, index, prefix, scope, flags, name.
  for (const std::string& line : Lines(UnixFileText("/proc/net/if_inet6"))) {
    std::istringstream fields(line);
    std::string hex, index, prefix, scope, flags, name;
    // Skips lines that do not give six fields, addresses that are not 32 hex digits, and loopback.
    if (!(fields >> hex >> index >> prefix >> scope >> flags >> name) || hex.size() != 32 || name == "lo")
      continue;
    unsigned char bytes[16];
    // Two hex digits per byte in text order, which is the network order the formatter expects.
    for (int byte = 0; byte < 16; ++byte)
      bytes[byte] = static_cast<unsigned char>(std::strtoul(hex.substr(2 * byte, 2).c_str(), nullptr, 16));
    // Has room for the longest IPv6 text.
    wchar_t text[64] = L"";
    platformText(bytes, text);
    const NetworkAdapterFacts* adapter = Named(adapters, name);
    ASSERT_NE(adapter, nullptr) << name;
    // if_inet6 writes the prefix in hex, so "40" becomes 64.
    EXPECT_TRUE(Holds(adapter->ipv6Addresses, text, std::strtoul(prefix.c_str(), nullptr, 16)))
        << name << " " << std::wstring(text);
    ++seen;
  }
  std::size_t listed = 0;
  for (const NetworkAdapterFacts& adapter : adapters)
    listed += adapter.ipv6Addresses.size();
  // Each file line was matched above, so equal totals mean the adapters list no IPv6 address
  // beyond the file's.
  EXPECT_EQ(listed, static_cast<std::size_t>(seen));
}

TEST(NetworkAdapterFacts, Ipv4AddressesNetworksAndGatewayOfTheUnixHost) {
  const std::vector<NetworkAdapterFacts> adapters = Adapters();
  const std::set<std::wstring> local = UnixLocalIpv4Addresses();
  std::set<std::wstring> listed;
  for (const NetworkAdapterFacts& adapter : adapters) {
    for (const NetworkAddress& address : adapter.ipv4Addresses)
      listed.insert(address.address);
  }
  // Set equality checks both directions and ignores order and duplicates.
  EXPECT_EQ(listed, local);
  for (const Route& route : UnixRoutes()) {
    const NetworkAdapterFacts* adapter = Named(adapters, route.interfaceName);
    ASSERT_NE(adapter, nullptr) << route.interfaceName;
    // A zero mask is the default route.
    if (route.mask == 0) {
      // A default route: its gateway is the adapter's.
      EXPECT_NE(std::find(adapter->gateways.begin(), adapter->gateways.end(), route.gateway),
                adapter->gateways.end())
          << route.interfaceName << " " << route.gateway;
      continue;
    }
    // A route to a network on the link: the adapter's address in it has the network's prefix.
    for (const std::wstring& address : local) {
      if ((RouteNumber(address) & route.mask) == RouteNumber(route.destination)) {
        EXPECT_TRUE(Holds(adapter->ipv4Addresses, address, Bits(route.mask))) << address;
      }
    }
  }
}

TEST(NetworkAdapterFacts, FlagsAndStateAsTheSystemListsThem) {
  // The buffer is uint64_t so the IP_ADAPTER_ADDRESSES list is 8-byte aligned. A list larger than
  // 64 KiB fails the ASSERT below instead of growing the buffer.
  std::vector<std::uint64_t> buffer(64 * 1024 / sizeof(std::uint64_t));
  ULONG size = static_cast<ULONG>(buffer.size() * sizeof(std::uint64_t));
  auto* list = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data());
  ASSERT_EQ(GetAdaptersAddresses(AF_UNSPEC, GAA_FLAG_INCLUDE_GATEWAYS, nullptr, list, &size), 0u);
  const std::vector<NetworkAdapterFacts> adapters = Adapters();
  std::size_t compared = 0;
  // Relies on the adapters coming in the system's order with loopback skipped. at() throws if the
  // system lists more adapters than were read.
  for (const IP_ADAPTER_ADDRESSES* entry = list; entry; entry = entry->Next) {
    if (entry->IfType == IF_TYPE_SOFTWARE_LOOPBACK)
      continue;
    const NetworkAdapterFacts& adapter = adapters.at(compared++);
    EXPECT_EQ(adapter.friendlyName, entry->FriendlyName);
    EXPECT_EQ(adapter.description, entry->Description);
    EXPECT_EQ(adapter.type, entry->IfType);
    EXPECT_EQ(adapter.dhcpEnabled, (entry->Flags & IP_ADAPTER_DHCP_ENABLED) != 0);
    EXPECT_EQ(adapter.status, static_cast<unsigned long>(entry->OperStatus));
    // n bytes give 2n digits and n-1 colons. For example, 6 bytes give 17 characters.
    EXPECT_EQ(adapter.macAddress.size(),
              entry->PhysicalAddressLength ? entry->PhysicalAddressLength * 3 - 1 : 0);
  }
  EXPECT_EQ(compared, adapters.size());
}

TEST(NetworkAdapterFacts, PollBeforeEachAdapterAndItsExceptionPassesUnchanged) {
  int polls = 0;
  const std::vector<NetworkAdapterFacts> adapters = ReadNetworkAdapters([&polls] { ++polls; });
  ASSERT_FALSE(adapters.empty());
  // The poll runs once per adapter.
  EXPECT_EQ(polls, static_cast<int>(adapters.size()));

  polls = 0;
  try {
    ReadNetworkAdapters([&polls] {
      ++polls;
      // Throwing at the first poll must end the read. The same exception type and message must
      // reach the caller, and no second poll may run.
      throw OperationCanceledException(L"cancelled at the first adapter");
    });
    // Reached only if ReadNetworkAdapters returns normally.
    FAIL() << "the poll's exception did not pass";
  } catch (const OperationCanceledException& e) {
    EXPECT_EQ(e.message, L"cancelled at the first adapter");
  }
  EXPECT_EQ(polls, 1);
}
