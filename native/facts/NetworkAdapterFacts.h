#pragma once
// The computer's network adapters as GetAdaptersAddresses lists them, loopback left out: names,
// kind, link-layer address, IP addresses, gateways, DHCP and state. Texts from the system are kept
// as they are.

#include <functional>
#include <string>
#include <vector>

namespace Tavrin {
namespace Native {

struct NetworkAddress {
  std::wstring address;          // "192.0.2.2", "fe80::fc:ff:fe00:1" (NetworkText.h)
  unsigned int prefixLength = 0; // OnLinkPrefixLength, as the system gives it
};

struct NetworkAdapterFacts {
  std::wstring friendlyName; // "Ethernet 2"
  std::wstring description;  // "Intel(R) Ethernet Connection I219-V"
  unsigned long type = 0;    // IF_TYPE_...: 6 Ethernet, 71 Wi-Fi (NetworkAdapterTypeName)
  std::wstring macAddress;   // "02:FC:00:00:00:01"; empty when the adapter has no link-layer address
  std::vector<NetworkAddress> ipv4Addresses;
  std::vector<NetworkAddress> ipv6Addresses; // without zone index
  std::vector<std::wstring> gateways;        // IPv4 and IPv6, in the system's order
  bool dhcpEnabled = false;                  // IP_ADAPTER_DHCP_ENABLED
  unsigned long status = 0;                  // IF_OPER_STATUS: 1 up, 2 down (NetworkAdapterStatusName)
};

// Every adapter but the software loopback, in the system's order. poll (when not empty) is called
// once before each adapter is read; it cancels by throwing, and its exception passes on unchanged
// after everything held is released. No adapter at all gives an empty list; a failure of the
// call throws Win32Exception.
std::vector<NetworkAdapterFacts> ReadNetworkAdapters(const std::function<void()>& poll);

} // namespace Native
} // namespace Tavrin
