/*
 * Declares four value holders that a MachineInfo owns: total physical memory, an operating-system
 * display text, a computer-kind text and four 16-bit language identifiers. Each is filled once by
 * its constructor and offers only read accessors, so a different value needs a new object. Copying
 * is deleted, and a LiveToken member ties each class to its own counter for LiveObjects.
 */
#pragma once
// The parts of a MachineInfo besides the processors: memory, operating system, computer kind and
// languages.

#include "framework/CString.h"
#include "model/LiveCounter.h"
#include "model/ModelApi.h"

#include <cstdint>

// The byte count is 64-bit, so sizes above 4 GB fit without truncation.
class DATAMODEL_API MemoryInfo {
public:
  explicit MemoryInfo(uint64_t totalPhysicalBytes);
  ~MemoryInfo();
  MemoryInfo(const MemoryInfo&) = delete;
  MemoryInfo& operator=(const MemoryInfo&) = delete;
  static long LiveObjects();

  uint64_t TotalPhysicalBytes() const { return totalPhysicalBytes; }

private:
  uint64_t totalPhysicalBytes;
  LiveToken live;
};

class DATAMODEL_API OSVersionInfo {
public:
  // Copies the text: callers pass a buffer they reuse.
  explicit OSVersionInfo(const wchar_t* displayText);
  ~OSVersionInfo();
  OSVersionInfo(const OSVersionInfo&) = delete;
  OSVersionInfo& operator=(const OSVersionInfo&) = delete;
  static long LiveObjects();

  const CString& DisplayText() const { return displayText; }

private:
  CString displayText;
  LiveToken live;
};

class DATAMODEL_API PCTypeInfo {
public:
  // Kind returns the text exactly as it was passed.
  explicit PCTypeInfo(CString kind); // "Desktop" or "Laptop"
  ~PCTypeInfo();
  PCTypeInfo(const PCTypeInfo&) = delete;
  PCTypeInfo& operator=(const PCTypeInfo&) = delete;
  static long LiveObjects();

  const CString& Kind() const { return kind; }

private:
  CString kind;
  LiveToken live;
};

class DATAMODEL_API LanguageInfo {
public:
  // The four arguments share one type and follow the order of the accessors, so swapping two still
  // compiles.
  LanguageInfo(uint16_t systemDefault, uint16_t systemDefaultUI, uint16_t userDefault,
               uint16_t userDefaultUI);
  ~LanguageInfo();
  LanguageInfo(const LanguageInfo&) = delete;
  LanguageInfo& operator=(const LanguageInfo&) = delete;
  static long LiveObjects();

  uint16_t SystemDefault() const { return systemDefault; }
  uint16_t SystemDefaultUI() const { return systemDefaultUI; }
  uint16_t UserDefault() const { return userDefault; }
  uint16_t UserDefaultUI() const { return userDefaultUI; }

private:
  uint16_t systemDefault, systemDefaultUI, userDefault, userDefaultUI;
  LiveToken live;
};
