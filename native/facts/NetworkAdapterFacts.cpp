/*
 * Lists the adapters from one GetAdaptersAddresses answer. QueryAdapterList fills a buffer,
 * retrying with the size the call asks for. ReadNetworkAdapters then walks the records chained by
 * Next inside that buffer, skips the software loopback, and copies each record into
 * NetworkAdapterFacts. Unicast addresses are sorted into IPv4 and IPv6 lists by family, and
 * gateways go into one list; NetworkText's formatters write each one, and an address that gives no
 * text is dropped. The records point into the buffer, so it must live until the walk ends.
 */
#include "native/facts/NetworkAdapterFacts.h"

#include "native/core/SystemCall.h"
#include "native/facts/NetworkText.h"

// winsock2.h before windows.h, as the sockets headers require.
#include <winsock2.h>

#include <windows.h>
#include <ws2ipdef.h>

#include <iphlpapi.h>

#include <cstdint>
#include <cstring>

namespace Tavrin {
namespace Native {

namespace {

// Only what is read: unicast addresses and gateways.
constexpr ULONG ListFlags =
    GAA_FLAG_INCLUDE_GATEWAYS | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_DNS_SERVER;
// Large enough for most machines in one call; the list may grow between calls, so a few more.
constexpr ULONG FirstListSize = 16 * 1024;
constexpr int ListAttempts = 4;

// The system's list in a buffer aligned for its records; empty when there is no adapter.
std::vector<std::uint64_t> QueryAdapterList() {
  std::vector<std::uint64_t> buffer;
  ULONG size = FirstListSize;
  for (int attempt = 0; attempt < ListAttempts; ++attempt) {
    // Whole 64-bit elements align the buffer for the records, and the extra element rounds up:
    // 16384 bytes become 2049 elements, and size is then reset to their 16392 bytes so the call is
    // told the real capacity. On ERROR_BUFFER_OVERFLOW the call leaves the needed size in size,
    // which the next attempt allocates.
    buffer.assign(size / sizeof(std::uint64_t) + 1, 0);
    size = static_cast<ULONG>(buffer.size() * sizeof(std::uint64_t));
    const ULONG result = GetAdaptersAddresses(AF_UNSPEC, ListFlags, nullptr,
                                              reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
    if (result == ERROR_SUCCESS)
      return buffer;
    if (result == ERROR_NO_DATA)
      return {};
    // Any result other than success, no data or overflow throws through CheckSystemError.
    if (result != ERROR_BUFFER_OVERFLOW)
      CheckSystemError(result, L"ReadNetworkAdapters (GetAdaptersAddresses() failed)");
  }
  // Reached only when all four attempts overflowed.
  CheckSystemError(ERROR_BUFFER_OVERFLOW, L"ReadNetworkAdapters (GetAdaptersAddresses() kept growing)");
  return {};
}

std::wstring Text(const wchar_t* text) { return text ? std::wstring(text) : std::wstring(); }

// The text of an IPv4 or IPv6 address; empty text for another family, or for a record too short
// for its family.
std::wstring AddressText(const SOCKET_ADDRESS& address) {
  const sockaddr* socketAddress = address.lpSockaddr;
  if (!socketAddress)
    return std::wstring();
  if (socketAddress->sa_family == AF_INET &&
      address.iSockaddrLength >= static_cast<INT>(sizeof(sockaddr_in))) {
    unsigned char bytes[4];
    std::memcpy(bytes, &reinterpret_cast<const sockaddr_in*>(socketAddress)->sin_addr, sizeof bytes);
    return Ipv4AddressText(bytes);
  }
  if (socketAddress->sa_family == AF_INET6 &&
      address.iSockaddrLength >= static_cast<INT>(sizeof(sockaddr_in6))) {
    unsigned char bytes[16];
    std::memcpy(bytes, &reinterpret_cast<const sockaddr_in6*>(socketAddress)->sin6_addr, sizeof bytes);
    return Ipv6AddressText(bytes);
  }
  return std::wstring();
}

void AddUnicastAddresses(const IP_ADAPTER_ADDRESSES& adapter, NetworkAdapterFacts& facts) {
  for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter.FirstUnicastAddress; unicast;
       unicast = unicast->Next) {
    std::wstring text = AddressText(unicast->Address);
    if (text.empty())
      continue;
    // Text was given, so the pointer is set and the family is AF_INET or AF_INET6.
    auto& addresses =
        unicast->Address.lpSockaddr->sa_family == AF_INET ? facts.ipv4Addresses : facts.ipv6Addresses;
    addresses.push_back({std::move(text), unicast->OnLinkPrefixLength});
  }
}

void AddGateways(const IP_ADAPTER_ADDRESSES& adapter, NetworkAdapterFacts& facts) {
  for (const IP_ADAPTER_GATEWAY_ADDRESS* gateway = adapter.FirstGatewayAddress; gateway;
       gateway = gateway->Next) {
    std::wstring text = AddressText(gateway->Address);
    if (!text.empty())
      facts.gateways.push_back(std::move(text));
  }
}

NetworkAdapterFacts ReadAdapter(const IP_ADAPTER_ADDRESSES& adapter) {
  NetworkAdapterFacts facts;
  facts.friendlyName = Text(adapter.FriendlyName);
  facts.description = Text(adapter.Description);
  facts.type = adapter.IfType;
  // The length is capped at the size of the PhysicalAddress array, so a larger reported length
  // cannot read beyond it.
  const std::size_t length = adapter.PhysicalAddressLength < MAX_ADAPTER_ADDRESS_LENGTH
                                 ? adapter.PhysicalAddressLength
                                 : MAX_ADAPTER_ADDRESS_LENGTH;
  facts.macAddress = HardwareAddressText(adapter.PhysicalAddress, length);
  AddUnicastAddresses(adapter, facts);
  AddGateways(adapter, facts);
  facts.dhcpEnabled = (adapter.Flags & IP_ADAPTER_DHCP_ENABLED) != 0;
  facts.status = adapter.OperStatus;
  return facts;
}

} // namespace

std::vector<NetworkAdapterFacts> ReadNetworkAdapters(const std::function<void()>& poll) {
  const std::vector<std::uint64_t> list = QueryAdapterList();
  std::vector<NetworkAdapterFacts> adapters;
  if (list.empty())
    return adapters;
  for (auto adapter = reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(list.data()); adapter;
       adapter = adapter->Next) {
    // Loopback is skipped before poll, so poll runs only for adapters that are read.
    if (adapter->IfType == IF_TYPE_SOFTWARE_LOOPBACK)
      continue;
    if (poll)
      poll();
    adapters.push_back(ReadAdapter(*adapter));
  }
  return adapters;
}

} // namespace Native
} // namespace Tavrin
