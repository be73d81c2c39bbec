#pragma once
// A provider for the host's tests: records which collectors the host calls, polls the host's
// cancel callback as often as a test asks, and answers with small fixed results.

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
  void CollectApplications(ApplicationInfoCollection& applications) override {
    Collect("applications");
    applications.Add(new ApplicationInfo(L"Fake App", L"Fake App", L"", L""));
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

  std::vector<std::string> calls;                          // collectors called, in order
  std::map<std::string, int> polls;                        // polls per collector (default none)
  std::function<void(const std::string&, int)> beforePoll; // collector, poll number from 1
  std::function<void(const std::string&)> onCollect;       // after the polls, before the result
  std::function<MachineInfo*()> machine;                   // null: no MachineInfo
  void (*callback)() = nullptr;
  std::wstring documentsFolderSeen, recentFolderSeen;
  DeviceInfo device{L"ROOT\\FAKE\\0000", L"System", L"Fake device"};

private:
  void Collect(const std::string& name) {
    calls.push_back(name);
    for (int poll = 1; poll <= polls[name]; ++poll) {
      if (beforePoll)
        beforePoll(name, poll);
      if (callback)
        callback();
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
