#pragma once
// A provider for the host's tests: records which collectors the host calls, polls the host's
// cancel callback as often as a test asks, and answers with small fixed results. Its Readers()
// stand in for the readers of the machine's own facts in the same way: recorded in the same list,
// the ones that loop polling the poll the host hands them.

#include "host/inventory/FactReaders.h"
#include "model/QevConfiguration.h"
#include "provider/IDataProvider.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class FakeProvider : public IDataProvider {
public:
  void CollectUserDocumentsInfo(DocumentTypeInfoCollection& documents) override {
    documentsFolderSeen = QevConfiguration::GetMyDocumentsPath().Str();
    Collect("documents");
    AddDocument(documents, L".txt", 2);
  }
  void CollectRecentDocumentsInfo(DocumentTypeInfoCollection& documents) override {
    recentFolderSeen = QevConfiguration::GetMyRecentDocumentsPath().Str();
    Collect("recent");
    AddDocument(documents, L".doc", 1);
  }
  // The host reads the fuller applications itself (Readers().applications): never asked.
  void CollectApplications(ApplicationInfoCollection& collected) override {
    Collect("provider's applications");
    collected.Add(new ApplicationInfo(L"Fake App", L"Fake App", L"", L""));
  }
  void CollectConnectedDevices(DeviceCollection& devices) override {
    Collect("devices");
    devices.Devices.clear();
    devices.Add(&device);
  }
  MachineInfo* CollectMachineInfo() override {
    Collect("machine");
    return machine ? machine() : nullptr;
  }
  void CollectMonitorsInfo(MonitorCollection& monitors) override {
    Collect("monitors");
    monitors.Add(new Monitor(800, 600, 0, 0, 16, 75));
  }
  void SetCancelCallback(void (*cancel)()) override { callback = cancel; }

  FactReaders Readers() {
    FactReaders readers;
    readers.identity = [this] {
      Collect("identity", nullptr);
      return identity;
    };
    readers.firmware = [this] {
      Collect("firmware", nullptr);
      return firmware;
    };
    readers.network = [this](const FactReaders::Poll& poll) {
      Collect("network", poll);
      return network;
    };
    readers.storage = [this](const FactReaders::Poll& poll) {
      Collect("storage", poll);
      return storage;
    };
    readers.applications = [this](const FactReaders::Poll& poll) {
      Collect("applications", poll);
      return applications;
    };
    return readers;
  }

  std::vector<std::string> calls;                          // collectors called, in order
  std::map<std::string, int> polls;                        // polls per collector (default none)
  std::function<void(const std::string&, int)> beforePoll; // collector, poll number from 1
  std::function<void(const std::string&)> onCollect;       // after the polls, before the result
  std::function<MachineInfo*()> machine;                   // null: no MachineInfo
  void (*callback)() = nullptr;
  std::wstring documentsFolderSeen, recentFolderSeen;
  DeviceInfo device{L"ROOT\\FAKE\\0000", L"System", L"Fake device"};
  Tavrin::Native::IdentityFacts identity = FakeIdentity();
  Tavrin::Native::SmbiosFacts firmware = FakeFirmware();
  std::vector<Tavrin::Native::NetworkAdapterFacts> network{FakeAdapter()};
  std::vector<Tavrin::Native::DriveFacts> storage{FakeDrive()};
  std::vector<Tavrin::Native::ApplicationScope> applications{FakeApplications()};

private:
  static Tavrin::Native::IdentityFacts FakeIdentity() {
    Tavrin::Native::IdentityFacts facts;
    facts.netBiosName = L"FAKE-PC";
    return facts;
  }
  static Tavrin::Native::SmbiosFacts FakeFirmware() {
    Tavrin::Native::SmbiosFacts facts;
    facts.systemManufacturer = "Fake Maker";
    return facts;
  }
  static Tavrin::Native::NetworkAdapterFacts FakeAdapter() {
    Tavrin::Native::NetworkAdapterFacts adapter;
    adapter.friendlyName = L"Fake Ethernet";
    adapter.type = 6;
    adapter.status = 1;
    return adapter;
  }
  static Tavrin::Native::ApplicationScope FakeApplications() {
    Tavrin::Native::ApplicationScope machine;
    Tavrin::Native::InstalledApplication application;
    application.name = L"Fake App";
    application.publisher = L"Fake Publisher";
    machine.applications.push_back(application);
    return machine;
  }
  static Tavrin::Native::DriveFacts FakeDrive() {
    Tavrin::Native::DriveFacts drive;
    drive.letter = L'C';
    drive.type = 3;
    drive.volume = Tavrin::Native::DriveVolume{L"NTFS", L"", 0x12345678};
    drive.space = Tavrin::Native::DriveSpace{4096, 1024};
    return drive;
  }

  // The collectors poll the provider's callback.
  void Collect(const std::string& name) {
    Collect(name, [this] {
      if (callback)
        callback();
    });
  }
  // poll: what a poll calls (null: the collector never polls).
  void Collect(const std::string& name, const std::function<void()>& poll) {
    calls.push_back(name);
    for (int number = 1; poll && number <= polls[name]; ++number) {
      if (beforePoll)
        beforePoll(name, number);
      poll();
    }
    if (onCollect)
      onCollect(name);
  }
  static void AddDocument(DocumentTypeInfoCollection& documents, const wchar_t* type, int count) {
    if (!documents.Contains(type))
      documents.Add(new DocumentTypeInfo(type));
    documents[type]->Add(count);
  }
};
