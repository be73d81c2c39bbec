#pragma once
// A caller's receiver of the platform's install messages (file-queue notifications) for a
// device; see NDiDeviceInstallParams::SetMessageHandler.

#include <cstdint>

namespace Tavrin {
namespace Native {

class IInstallMessageHandler {
public:
  virtual ~IInstallMessageHandler() = default;
  // One notification (SPFILENOTIFY_) with its two parameters; the answer goes back to the
  // platform. An exception cannot pass through the platform's frames: one that escapes is answered
  // FILEOP_ABORT, which ends the operation, and is thrown again by the library call that ran it
  // once the platform has returned.
  virtual unsigned OnMessage(unsigned notification, std::uintptr_t param1, std::uintptr_t param2) = 0;
};

} // namespace Native
} // namespace Tavrin
