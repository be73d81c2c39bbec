// bench.exe: times the collectors against the bare platform calls on generated fixtures at three
// sizes, and checks that both find the same inventory. Exits 1 when they disagree.
//
//   bench.exe [--quick] [--files N] [--folders N] [--entries N] [--shortcuts N] [--runs N]
//             [--scales A,B,...]
//             [--only documents,applications,fuller-applications,recent,machine,facts,collection,startup]
//
// The default size is 100 000 files in 5 000 folders, 10 000 uninstall entries (half in the
// machine's hive, a quarter in the current user's, a quarter in another user's) and 2 000 shortcuts, measured
// at a tenth, once and three times that size; --quick is a small run with one pass each. Each size runs in a
// process of its own, so that the peak memory printed for it is its own.
#include "Fixtures.h"
#include "RawCollectors.h"

#include "model/NullDeviceManager.h"
#include "model/QevConfiguration.h"
#include "native/core/NUniqueHandle.h"
#include "native/facts/DriveFacts.h"
#include "native/facts/FirmwareFacts.h"
#include "native/facts/IdentityFacts.h"
#include "native/facts/InstalledApplications.h"
#include "native/facts/NetworkAdapterFacts.h"
#include "provider/DataProvider.h"

#include <windows.h>

#include <objbase.h>
#include <psapi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

struct Sizes {
  int files = 100000;
  int folders = 0; // 0: one folder for every 20 files
  int entries = 10000;
  int shortcuts = 2000;
  int runs = 7;
  std::vector<double> scales{0.1, 1, 3};
  std::wstring only; // the measurements to make, separated by commas; empty: all of them

  bool Wants(const wchar_t* measurement) const {
    if (only.empty())
      return true;
    const std::wstring list = L"," + only + L",";
    return list.find(L"," + std::wstring(measurement) + L",") != std::wstring::npos;
  }
};

// What one size measured: by row name, the medians in milliseconds (provider, then each bare
// loop) and under the name with ".ratio" the provider's ratio to each bare loop; and the
// process's peak memory.
struct Measured {
  std::map<std::string, std::vector<double>> rows;
  int files = 0, folders = 0;
  double peakMb = 0;
};

bool failed = false;
void Check(bool agree, const char* what) {
  if (!agree) {
    std::fprintf(stderr, "bench: %s disagree\n", what);
    failed = true;
  }
}

double NowMs() {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

double Median(std::vector<double> series) {
  std::sort(series.begin(), series.end());
  return series.empty() ? 0 : series[series.size() / 2];
}

// What Time measured: the median of each piece of work, and for each piece after the first the
// median of the run-by-run ratios of the first to it. A ratio of two runs made one right after
// the other is disturbed less by a machine whose speed drifts than the ratio of the medians.
struct Timings {
  std::vector<double> medians;
  std::vector<double> ratios;
};

// Runs each piece of work in turn, `runs` times, the order reversed every other time (A B, B A,
// A B, ...): a piece of work run right after another is a little faster than the same work run
// first (about 2 % when both are the same loop), and alternating the order cancels that out.
Timings Time(int runs, const std::vector<std::function<void()>>& work) {
  std::vector<std::vector<double>> times(work.size());
  for (int run = 0; run < runs; ++run) {
    for (size_t step = 0; step < work.size(); ++step) {
      const size_t i = run % 2 == 0 ? step : work.size() - 1 - step;
      const double start = NowMs();
      work[i]();
      times[i].push_back(NowMs() - start);
    }
  }
  Timings timings;
  for (const std::vector<double>& series : times)
    timings.medians.push_back(Median(series));
  for (size_t i = 1; i < times.size(); ++i) {
    std::vector<double> ratios;
    for (int run = 0; run < runs; ++run)
      if (times[i][run] > 0)
        ratios.push_back(times[0][run] / times[i][run]);
    timings.ratios.push_back(Median(ratios));
  }
  return timings;
}

// A row's medians under its name, its ratios under the name with ".ratio".
void Record(Measured& measured, const std::string& row, const Timings& timings) {
  measured.rows[row] = timings.medians;
  measured.rows[row + ".ratio"] = timings.ratios;
}

bool SameCounts(const DocumentTypeInfoCollection& documents, const DocumentCounts& raw) {
  int counted = 0;
  for (DocumentTypeInfo* item : documents) {
    const auto found = raw.find(item->GetKey().Str());
    if (found == raw.end() || found->second != item->GetCount())
      return false;
    counted += item->GetCount();
  }
  int rawCounted = 0;
  for (const auto& type : raw)
    rawCounted += type.second;
  return documents.GetCount() == static_cast<int>(raw.size()) && counted == rawCounted;
}

// One size, in this process: every collector against its bare loops.
Measured MeasureSize(const Sizes& sizes) {
  Measured measured;
  NullDeviceManager devices;
  DataProvider provider(&devices);
  if (sizes.Wants(L"documents")) {
    DocumentTree tree(sizes.files, sizes.folders);
    measured.files = tree.Files();
    measured.folders = tree.Folders();
    QevConfiguration::SetMyDocumentsPath(tree.Root().c_str());
    DocumentTypeInfoCollection documents;
    DocumentCounts raw, rawEx;
    Record(measured, "documents",
           Time(sizes.runs, {[&] { provider.CollectUserDocumentsInfo(documents); },
                             [&] {
                               raw.clear();
                               RawWalk(tree.Root(), raw);
                             },
                             [&] {
                               rawEx.clear();
                               RawWalkEx(tree.Root(), rawEx);
                             }}));
    Check(SameCounts(documents, raw) && raw == rawEx, "document counts");
    int total = 0;
    for (const auto& type : raw)
      total += type.second;
    Check(total == tree.Files(), "document totals");
    QevConfiguration::SetMyDocumentsPath(L"");
  }
  if (sizes.Wants(L"applications")) {
    UninstallRegistry registry(sizes.entries);
    int listed = 0, rawListed = 0;
    Record(measured, "applications",
           Time(sizes.runs, {[&] {
                               ApplicationInfoCollection applications;
                               provider.CollectApplications(applications);
                               listed = applications.GetCount();
                             },
                             [&] {
                               rawListed =
                                   RawApplications(HKEY_LOCAL_MACHINE) + RawApplications(HKEY_CURRENT_USER);
                             }}));
    // The raw count keeps duplicates; the provider drops them, so it lists fewer but never more.
    Check(listed > 0 && listed <= rawListed, "application counts");
  }
  if (sizes.Wants(L"fuller-applications")) {
    // The host's applications: the machine's and every user's, with dates, locations and sizes.
    UninstallRegistry registry(sizes.entries);
    std::vector<Tavrin::Native::ApplicationScope> scopes;
    int rawListed = 0;
    Record(measured, "fuller-applications",
           Time(sizes.runs, {[&] { scopes = Tavrin::Native::ReadInstalledApplications([] {}); },
                             [&] { rawListed = RawFullerApplications(); }}));
    size_t listed = 0;
    bool otherUserListed = false;
    for (const Tavrin::Native::ApplicationScope& scope : scopes) {
      listed += scope.applications.size();
      otherUserListed |= scope.userSid == registry.OtherUser();
    }
    Check(otherUserListed && listed > 0 && listed <= static_cast<size_t>(rawListed),
          "fuller application counts");
  }
  if (sizes.Wants(L"recent")) {
    ShortcutFolder folder(sizes.shortcuts);
    QevConfiguration::SetMyRecentDocumentsPath(folder.Root().c_str());
    DocumentCounts raw;
    std::unique_ptr<DocumentTypeInfoCollection> recent;
    Record(measured, "recent",
           Time(sizes.runs, {[&] {
                               recent.reset(new DocumentTypeInfoCollection);
                               provider.CollectRecentDocumentsInfo(*recent);
                             },
                             [&] {
                               raw.clear();
                               RawShortcuts(folder.Root(), raw);
                             }}));
    Check(recent && SameCounts(*recent, raw) && !raw.empty(), "recent document counts");
    QevConfiguration::SetMyRecentDocumentsPath(L"");
  }
  if (sizes.Wants(L"machine")) {
    size_t records = 0;
    int rawRecords = 0;
    Record(measured, "machine",
           Time(sizes.runs, {[&] {
                               std::unique_ptr<MachineInfo> machine(provider.CollectMachineInfo());
                               records = machine->Cpu()->Processors().size();
                             },
                             [&] { rawRecords = RawMachine(); }}));
    Check(records == static_cast<size_t>(rawRecords), "processor records");
  }
  if (sizes.Wants(L"facts")) {
    // The host's sections of the machine's own facts, each reader alone and the four together,
    // against the provider's machine section: together they must cost less than it.
    using namespace Tavrin::Native;
    const std::function<void()> noPoll;
    IdentityFacts identity;
    SmbiosFacts firmware;
    std::vector<NetworkAdapterFacts> adapters;
    std::vector<DriveFacts> drives;
    const std::function<void()> readIdentity = [&] { identity = ReadIdentityFacts(); };
    const std::function<void()> readFirmware = [&] { firmware = ReadFirmwareFacts(); };
    const std::function<void()> readNetwork = [&] { adapters = ReadNetworkAdapters(noPoll); };
    const std::function<void()> readStorage = [&] { drives = ReadDrives(noPoll); };
    Record(measured, "facts",
           Time(sizes.runs, {[&] {
                               readIdentity();
                               readFirmware();
                               readNetwork();
                               readStorage();
                             },
                             [&] { std::unique_ptr<MachineInfo> machine(provider.CollectMachineInfo()); },
                             readIdentity, readFirmware, readNetwork, readStorage}));
    Check(identity.netBiosName.has_value() && firmware.version.has_value() && !drives.empty(),
          "machine facts");
  }
  // The peak of the collectors' work, before the collection fill below, whose items are not
  // a collector's.
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof(memory);
  if (GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory)))
    measured.peakMb = static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0);
  if (sizes.Wants(L"collection")) {
    // Filling a collection, as many items as documents: the data model's against a bare list and
    // hash index of the same items.
    std::vector<CString> keys;
    keys.reserve(static_cast<std::size_t>(std::max(sizes.files, 0)));
    for (int i = 0; i < sizes.files; ++i)
      keys.push_back(CString(L".t" + std::to_wstring(i)));
    int filled = 0;
    Record(measured, "collection",
           Time(sizes.runs, {[&] {
                               DocumentTypeInfoCollection documents;
                               CollectionBase<DocumentTypeInfo>& collection = documents;
                               for (const CString& key : keys)
                                 collection.Add(new DocumentTypeInfo(key));
                               filled = documents.GetCount();
                             },
                             [&] {
                               std::vector<DocumentTypeInfo*> list;
                               std::unordered_map<std::wstring, DocumentTypeInfo*> index;
                               for (const CString& key : keys) {
                                 DocumentTypeInfo* item = new DocumentTypeInfo(key);
                                 list.push_back(item);
                                 index.emplace(item->GetKey().Str(), item);
                               }
                               for (DocumentTypeInfo* item : list)
                                 delete item;
                             }}));
    Check(filled == sizes.files, "collection sizes");
  }
  return measured;
}

void WriteMeasured(const wchar_t* path, const Measured& measured) {
  FILE* file = _wfopen(path, L"w");
  if (!file)
    return;
  std::fprintf(file, "size %d %d %.3f\n", measured.files, measured.folders, measured.peakMb);
  for (const auto& row : measured.rows) {
    std::fprintf(file, "%s", row.first.c_str());
    for (double ms : row.second)
      std::fprintf(file, " %.3f", ms);
    std::fprintf(file, "\n");
  }
  std::fclose(file);
}

bool ReadMeasured(const wchar_t* path, Measured& measured) {
  FILE* file = _wfopen(path, L"r");
  if (!file)
    return false;
  char line[512];
  bool sized = false;
  while (std::fgets(line, sizeof(line), file)) {
    char name[64];
    int used = 0;
    if (std::sscanf(line, "%63s%n", name, &used) != 1)
      continue;
    if (std::string(name) == "size") {
      sized =
          std::sscanf(line + used, "%d %d %lf", &measured.files, &measured.folders, &measured.peakMb) == 3;
      continue;
    }
    std::vector<double>& row = measured.rows[name];
    const char* rest = line + used;
    double ms;
    int step;
    while (std::sscanf(rest, "%lf%n", &ms, &step) == 1) {
      row.push_back(ms);
      rest += step;
    }
  }
  std::fclose(file);
  return sized;
}

// The path of this program; empty when it does not fit in MAX_PATH.
std::wstring ProgramPath() {
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::wstring(self, length < MAX_PATH ? length : 0);
}

// The folder of this program, with a trailing backslash: the build's other programs sit there.
std::wstring ProgramFolder() {
  const std::wstring self = ProgramPath();
  return self.substr(0, self.find_last_of(L'\\') + 1);
}

// Runs a program with the arguments and waits for it; its exit code, or 1 when it cannot be
// started. A quiet run has its standard handles on NUL.
DWORD RunProgram(const std::wstring& program, const std::wstring& arguments, bool quiet) {
  std::wstring command = L"\"" + program + L"\" " + arguments;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  SECURITY_ATTRIBUTES inherited{sizeof(inherited), nullptr, TRUE};
  const Tavrin::Native::NFileHandle nul(quiet ? CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                                            FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                                                            OPEN_EXISTING, 0, nullptr)
                                              : INVALID_HANDLE_VALUE);
  if (quiet) {
    if (!nul)
      return 1;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = startup.hStdOutput = startup.hStdError = nul.Get();
  }
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), &command[0], nullptr, nullptr, quiet, 0, nullptr, nullptr, &startup,
                      &process))
    return 1;
  const Tavrin::Native::NKernelHandle thread(process.hThread), child(process.hProcess);
  WaitForSingleObject(child.Get(), INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(child.Get(), &code);
  return code;
}

// This program again with the arguments.
DWORD RunChild(const std::wstring& arguments) { return RunProgram(ProgramPath(), arguments, false); }

// The fixed cost of a run: the sample host collecting the documents of an empty folder, against a
// program that does nothing (idle.exe: a C program with the C runtime alone). No timings when
// either program is missing or fails.
std::optional<Timings> MeasureStartUp(int runs) {
  const std::wstring folder = ProgramFolder();
  const std::wstring inventory = folder + L"inventory.exe", idle = folder + L"idle.exe";
  const DocumentTree empty(0, 1);
  const std::wstring root = empty.Root().substr(0, empty.Root().size() - 1);
  DWORD inventoryCode = 0, idleCode = 0;
  const Timings timings =
      Time(runs, {[&] {
                    inventoryCode |=
                        RunProgram(inventory, L"--json --only documents --documents \"" + root + L"\"", true);
                  },
                  [&] { idleCode |= RunProgram(idle, L"", true); }});
  if (inventoryCode != 0 || idleCode != 0) {
    std::fprintf(stderr, "bench: the start-up runs failed (inventory.exe %lu, idle.exe %lu)\n", inventoryCode,
                 idleCode);
    failed = true;
    return std::nullopt;
  }
  return timings;
}

int Scaled(int size, double scale) { return std::max(1, static_cast<int>(std::lround(size * scale))); }

std::wstring ChildArguments(const Sizes& sizes, double scale, const std::wstring& resultPath) {
  const int files = Scaled(sizes.files, scale);
  const int folders = sizes.folders ? Scaled(sizes.folders, scale) : std::max(1, files / 20);
  return L"--child \"" + resultPath + L"\" --files " + std::to_wstring(files) + L" --folders " +
         std::to_wstring(folders) + L" --entries " + std::to_wstring(Scaled(sizes.entries, scale)) +
         L" --shortcuts " + std::to_wstring(Scaled(sizes.shortcuts, scale)) + L" --runs " +
         std::to_wstring(sizes.runs) + (sizes.only.empty() ? L"" : L" --only \"" + sizes.only + L"\"");
}

struct RowKind {
  const char* key;
  const char* name;
  std::vector<const char*> bareLoops;
};

const RowKind Kinds[] = {
    {"documents", "user documents", {"FindFirstFileW", "FindFirstFileExW, basic, large fetch"}},
    {"applications", "applications", {"RegEnumKeyExW, RegOpenKeyExW, RegQueryValueExW"}},
    {"fuller-applications",
     "fuller applications",
     {"the same, with date, location and size, of both views and every user hive"}},
    {"recent", "recent documents", {"a new shell link object per shortcut"}},
    {"machine", "machine information", {"the same system calls"}},
    {"collection", "collection fill", {"a vector and a hash index of the same items"}},
};

// The machine's own facts: the four readers together against the machine section, then each alone.
void PrintFacts(const Measured& size) {
  const auto row = size.rows.find("facts");
  const auto ratios = size.rows.find("facts.ratio");
  if (row == size.rows.end() || row->second.size() < 6 || ratios == size.rows.end() || ratios->second.empty())
    return;
  const std::vector<double>& ms = row->second;
  std::printf("machine facts: identity, firmware, network and storage together %.2f ms, the machine section "
              "%.2f ms: %.2fx (less than 1 is the aim); alone %.2f, %.2f, %.2f and %.2f ms\n",
              ms[0], ms[1], ratios->second[0], ms[2], ms[3], ms[4], ms[5]);
}

void PrintReport(const Sizes& sizes, const std::vector<Measured>& measured) {
  for (size_t s = 0; s < measured.size(); ++s) {
    const Measured& size = measured[s];
    const double scale = sizes.scales[s];
    std::printf("\nx%g: %d files in %d folders, %d uninstall entries, %d shortcuts; peak memory %.1f MB\n",
                scale, size.files, size.folders, Scaled(sizes.entries, scale), Scaled(sizes.shortcuts, scale),
                size.peakMb);
    std::printf("%-20s %12s %12s %8s %9s  %s\n", "collector", "provider ms", "bare ms", "ratio", "growth",
                "bare loop");
    for (const RowKind& kind : Kinds) {
      const auto row = size.rows.find(kind.key);
      if (row == size.rows.end() || row->second.empty())
        continue;
      const double providerMs = row->second[0];
      char growth[32] = "";
      if (s > 0) {
        const auto previous = measured[s - 1].rows.find(kind.key);
        if (previous != measured[s - 1].rows.end() && !previous->second.empty() && previous->second[0] > 0)
          std::snprintf(growth, sizeof(growth), "%.2fx", providerMs / previous->second[0]);
      }
      const auto ratios = size.rows.find(std::string(kind.key) + ".ratio");
      for (size_t b = 0; b < kind.bareLoops.size() && b + 1 < row->second.size(); ++b) {
        const double bareMs = row->second[b + 1];
        const double ratio = ratios != size.rows.end() && b < ratios->second.size() ? ratios->second[b]
                             : bareMs > 0                                           ? providerMs / bareMs
                                                                                    : 0.0;
        std::printf("%-20s %12.1f %12.1f %7.2fx %9s  %s\n", b == 0 ? kind.name : "", providerMs, bareMs,
                    ratio, b == 0 ? growth : "", kind.bareLoops[b]);
      }
    }
    PrintFacts(size);
  }
  std::printf("\npeak memory:");
  for (size_t s = 0; s < measured.size(); ++s)
    std::printf(" x%g %.1f MB%s", sizes.scales[s], measured[s].peakMb, s + 1 < measured.size() ? "," : "\n");
}

// A list of measurements, separated by commas, each one the benchmark makes: a row of the report
// or the start-up.
bool KnownMeasurements(const std::wstring& list) {
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(L',', start), list.size());
    const std::wstring name = list.substr(start, end - start);
    const auto named = [&](const char* key) { return name == std::wstring(key, key + std::strlen(key)); };
    if (!named("startup") && !named("facts") &&
        std::none_of(std::begin(Kinds), std::end(Kinds),
                     [&](const RowKind& kind) { return named(kind.key); }))
      return false;
    start = end + 1;
  }
  return true;
}

bool ParseScales(const wchar_t* text, std::vector<double>& scales) {
  scales.clear();
  while (*text) {
    wchar_t* end = nullptr;
    const double scale = std::wcstod(text, &end);
    if (end == text || scale <= 0)
      return false;
    scales.push_back(scale);
    text = *end == L',' ? end + 1 : end;
  }
  return !scales.empty();
}

} // namespace

int wmain(int argc, wchar_t** argv) {
  Sizes sizes;
  const wchar_t* resultPath = nullptr;
  for (int i = 1; i < argc; ++i) {
    const std::wstring option = argv[i];
    const wchar_t* value = i + 1 < argc ? argv[i + 1] : nullptr;
    int* number = option == L"--files"       ? &sizes.files
                  : option == L"--folders"   ? &sizes.folders
                  : option == L"--entries"   ? &sizes.entries
                  : option == L"--shortcuts" ? &sizes.shortcuts
                  : option == L"--runs"      ? &sizes.runs
                                             : nullptr;
    if (option == L"--quick") {
      sizes.files = 300;
      sizes.entries = 40;
      sizes.shortcuts = 20;
      sizes.runs = 1;
    } else if (number && value) {
      *number = std::max(1, _wtoi(value));
      ++i;
    } else if (option == L"--scales" && value && ParseScales(value, sizes.scales)) {
      ++i;
    } else if (option == L"--only" && value && KnownMeasurements(value)) {
      sizes.only = value;
      ++i;
    } else if (option == L"--child" && value) {
      resultPath = value;
      ++i;
    } else {
      std::fprintf(stderr, "bench: unknown or incomplete option: %ls\n", option.c_str());
      return 2;
    }
  }

  if (resultPath) {
    // One size, for the parent.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
      return 1;
    if (!sizes.folders)
      sizes.folders = std::max(1, sizes.files / 20);
    WriteMeasured(resultPath, MeasureSize(sizes));
    CoUninitialize();
    return failed ? 1 : 0;
  }

  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring results =
      std::wstring(temp) + L"TavrinBench-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
  // At least 11 runs: a start is short, and the machine's noise is not.
  std::optional<Timings> startUp;
  if (sizes.Wants(L"startup"))
    startUp = MeasureStartUp(std::max(sizes.runs, 11));
  std::vector<Measured> measured;
  for (double scale : sizes.scales) {
    DeleteFileW(results.c_str());
    if (RunChild(ChildArguments(sizes, scale, results)) != 0)
      failed = true;
    Measured size;
    if (!ReadMeasured(results.c_str(), size)) {
      std::fprintf(stderr, "bench: the run at x%g gave no results\n", scale);
      failed = true;
    }
    measured.push_back(size);
  }
  DeleteFileW(results.c_str());
  PrintReport(sizes, measured);
  if (startUp)
    std::printf("start-up: inventory.exe --json --only documents of an empty folder %.1f ms, a program that "
                "does nothing (idle.exe) %.1f ms: %.2fx\n",
                startUp->medians[0], startUp->medians[1], startUp->ratios[0]);
  return failed ? 1 : 0;
}
