#pragma once
// The readers of the machine's own facts that the host collects beside the provider's inventories:
// identity, firmware, network adapters, drives and the fuller installed applications
// (native/facts). A run uses the system's; the
// host's tests put scripted ones in their place, to show a section that fails or gives hostile
// texts, as they use a scripted provider.

#include "native/facts/DriveFacts.h"
#include "native/facts/IdentityFacts.h"
#include "native/facts/InstalledApplications.h"
#include "native/facts/NetworkAdapterFacts.h"
#include "native/formats/SmbiosTable.h"

#include <functional>
#include <vector>

struct FactReaders {
  // Called once per item of a reader that loops; cancels by throwing.
  using Poll = std::function<void()>;

  std::function<Tavrin::Native::IdentityFacts()> identity;
  std::function<Tavrin::Native::SmbiosFacts()> firmware;
  std::function<std::vector<Tavrin::Native::NetworkAdapterFacts>(const Poll&)> network;
  std::function<std::vector<Tavrin::Native::DriveFacts>(const Poll&)> storage;
  std::function<std::vector<Tavrin::Native::ApplicationScope>(const Poll&)> applications;

  // The readers of the running system.
  static FactReaders System();
};
