#pragma once
// The names of the files in an outbox folder (pure code). A kept report is
// "report-<stamp>-<process>.<format>": the stamp is the time it was kept (16 hexadecimal digits of
// the system's 100-nanosecond clock, so that names sort oldest first), the process the id of the
// run that kept it (8 digits), the format "ocs" or "glpi". While it is being written it has
// ".partial" after that. No other name is ours.

#include "host/delivery/FleetFormat.h"

#include <cstdint>
#include <string>

struct OutboxName {
  std::uint64_t stamp = 0;
  std::uint32_t process = 0;
  FleetFormat format = FleetFormat::Ocs;
};

std::wstring OutboxFileName(const OutboxName& name);
// The name with ".partial" after it.
std::wstring PartialFileName(const OutboxName& name);

enum class OutboxEntry { Kept, Partial, Foreign };

// What a file name in the outbox is; name is filled for Kept and Partial. Exactly the names
// OutboxFileName and PartialFileName make are ours (lower-case digits, nothing more).
OutboxEntry ReadOutboxFileName(const std::wstring& fileName, OutboxName& name);
