// bench.exe [--quick]: times the collectors against the bare platform calls on generated
// fixtures, and checks that both find the same inventory. Exits 1 when they disagree.
#include "Fixtures.h"
#include "RawCollectors.h"

#include "model/NullDeviceManager.h"
#include "model/QevConfiguration.h"
#include "provider/DataProvider.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// The median of several runs, in milliseconds.
double MedianMs(int runs, const std::function<void()>& work) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    work();
    QueryPerformanceCounter(&end);
    times.push_back(1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                    static_cast<double>(frequency.QuadPart));
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void Row(const char* name, const char* size, double provider, double raw) {
  std::printf("%-22s %-22s %10.2f %10.2f %8.2fx\n", name, size, provider, raw,
              raw > 0 ? provider / raw : 0.0);
}

bool failed = false;
void Check(bool agree, const char* what) {
  if (!agree) {
    std::fprintf(stderr, "bench: %s disagree\n", what);
    failed = true;
  }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
  const bool quick = argc > 1 && std::wstring(argv[1]) == L"--quick";
  const int runs = quick ? 1 : 7;
  NullDeviceManager devices;
  DataProvider provider(&devices);
  std::printf("%-22s %-22s %10s %10s %9s\n", "collector", "fixture", "provider ms", "raw ms", "ratio");

  {
    const int depth = quick ? 1 : 3, fanout = quick ? 2 : 6, files = quick ? 3 : 12;
    DocumentTree tree(depth, fanout, files);
    QevConfiguration::SetMyDocumentsPath(tree.Root().c_str());
    DocumentTypeInfoCollection documents;
    std::map<std::wstring, int> raw;
    const double providerMs = MedianMs(runs, [&] { provider.CollectUserDocumentsInfo(documents); });
    const double rawMs = MedianMs(runs, [&] {
      raw.clear();
      RawWalk(tree.Root(), raw);
    });
    int counted = 0;
    for (DocumentTypeInfo* item : documents) {
      counted += item->GetCount();
      Check(raw[item->GetKey().GetString()] == item->GetCount(), "document counts");
    }
    Check(counted == tree.Files() && documents.GetCount() == static_cast<int>(raw.size()), "document totals");
    char size[64];
    std::snprintf(size, sizeof(size), "%d files", tree.Files());
    Row("user documents", size, providerMs, rawMs);
    QevConfiguration::SetMyDocumentsPath(L"");
  }
  {
    const int entries = quick ? 20 : 1000;
    UninstallRegistry registry(entries);
    int listed = 0;
    const double providerMs = MedianMs(runs, [&] {
      ApplicationInfoCollection applications;
      provider.CollectApplications(applications);
      listed = applications.GetCount();
    });
    int rawListed = 0;
    const double rawMs = MedianMs(
        runs, [&] { rawListed = RawApplications(HKEY_LOCAL_MACHINE) + RawApplications(HKEY_CURRENT_USER); });
    // The raw count keeps duplicates; the provider drops them, so it lists fewer but never more.
    Check(listed > 0 && listed <= rawListed, "application counts");
    char size[64];
    std::snprintf(size, sizeof(size), "2 x %d entries", entries);
    Row("applications", size, providerMs, rawMs);
  }
  {
    size_t records = 0;
    const double providerMs = MedianMs(runs, [&] {
      std::unique_ptr<MachineInfo> machine(provider.CollectMachineInfo());
      records = machine->Cpu()->Processors().size();
    });
    int rawRecords = 0;
    const double rawMs = MedianMs(runs, [&] { rawRecords = RawMachine(); });
    Check(records == static_cast<size_t>(rawRecords), "processor records");
    Row("machine information", "this machine", providerMs, rawMs);
  }
  {
    // Filling a collection: the data model's against a bare list and hash index of the same
    // items, and the model's time for four times the items (about 4 when filling is linear).
    const int items = quick ? 10000 : 100000;
    std::vector<CString> keys;
    for (int i = 0; i < items; ++i)
      keys.push_back(CString(L".t" + std::to_wstring(i)));
    const auto fill = [&](int count) {
      DocumentTypeInfoCollection documents;
      CollectionBase<DocumentTypeInfo>& collection = documents;
      for (int i = 0; i < count; ++i)
        collection.Add(new DocumentTypeInfo(keys[static_cast<size_t>(i)]));
      Check(documents.GetCount() == count, "collection sizes");
    };
    const double modelMs = MedianMs(runs, [&] { fill(items); });
    const double quarterMs = MedianMs(runs, [&] { fill(items / 4); });
    const double rawMs = MedianMs(runs, [&] {
      std::vector<DocumentTypeInfo*> list;
      std::unordered_map<std::wstring, DocumentTypeInfo*> index;
      for (int i = 0; i < items; ++i) {
        DocumentTypeInfo* item = new DocumentTypeInfo(keys[static_cast<size_t>(i)]);
        list.push_back(item);
        index.emplace(item->GetKey().Str(), item);
      }
      for (DocumentTypeInfo* item : list)
        delete item;
    });
    char size[64];
    std::snprintf(size, sizeof(size), "%d items", items);
    Row("collection fill", size, modelMs, rawMs);
    std::printf("%-22s %-22s %10.2f %10.2f %8.2fx\n", "collection growth", "4x the items", modelMs, quarterMs,
                quarterMs > 0 ? modelMs / quarterMs : 0.0);
  }
  return failed ? 1 : 0;
}
