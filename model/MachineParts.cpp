/*
 * Defines the four machine parts; each constructor stores its arguments unchanged and binds the
 * class's own live counter, so LiveObjects for one class counts only that class's instances.
 */
#include "model/MachineParts.h"

namespace {
LiveCounter memoryCounter;
LiveCounter osCounter;
LiveCounter pcTypeCounter;
LiveCounter languageCounter;
} // namespace

MemoryInfo::MemoryInfo(uint64_t totalPhysicalBytes)
    : totalPhysicalBytes(totalPhysicalBytes), live(memoryCounter) {}
MemoryInfo::~MemoryInfo() = default;
long MemoryInfo::LiveObjects() { return memoryCounter.Live(); }

// displayText is built from the pointer before the constructor returns, which is what lets callers
// reuse their buffer.
OSVersionInfo::OSVersionInfo(const wchar_t* displayText) : displayText(displayText), live(osCounter) {}
OSVersionInfo::~OSVersionInfo() = default;
long OSVersionInfo::LiveObjects() { return osCounter.Live(); }

// Any text is accepted and stored unchanged; nothing checks it against the two expected kinds.
PCTypeInfo::PCTypeInfo(CString kind) : kind(kind), live(pcTypeCounter) {}
PCTypeInfo::~PCTypeInfo() = default;
long PCTypeInfo::LiveObjects() { return pcTypeCounter.Live(); }

// The four identifiers are stored as passed, with no validation.
LanguageInfo::LanguageInfo(uint16_t systemDefault, uint16_t systemDefaultUI, uint16_t userDefault,
                           uint16_t userDefaultUI)
    : systemDefault(systemDefault), systemDefaultUI(systemDefaultUI), userDefault(userDefault),
      userDefaultUI(userDefaultUI), live(languageCounter) {}
LanguageInfo::~LanguageInfo() = default;
long LanguageInfo::LiveObjects() { return languageCounter.Live(); }
