#pragma once
// The inventories the host can collect, in the order it collects and reports them, and a set of
// them (the --only option). Identity, firmware, network and storage are the machine's own facts,
// read beside the provider's inventories.

#include <string>

enum class Section {
  Identity,
  Machine,
  Firmware,
  Monitors,
  Devices,
  Network,
  Storage,
  Applications,
  Recent,
  Documents
};

constexpr Section AllSections[] = {
    Section::Identity, Section::Machine, Section::Firmware,     Section::Monitors, Section::Devices,
    Section::Network,  Section::Storage, Section::Applications, Section::Recent,   Section::Documents};

// The name --only takes ("identity", "machine", "firmware", "monitors", "devices", "network",
// "storage", "applications", "recent", "documents").
const char* OptionName(Section section);
// What the section holds, for messages ("computer identity", ..., "user documents").
const char* Description(Section section);
// The section an --only name stands for, compared without regard to case.
bool SectionFromOptionName(const std::string& name, Section& section);

class SectionSet {
public:
  static SectionSet All();
  static SectionSet None() { return SectionSet(); }

  bool Has(Section section) const { return (bits & Bit(section)) != 0; }
  bool IsEmpty() const { return bits == 0; }
  void Add(Section section) { bits |= Bit(section); }

  friend bool operator==(SectionSet a, SectionSet b) { return a.bits == b.bits; }
  friend bool operator!=(SectionSet a, SectionSet b) { return a.bits != b.bits; }

private:
  static unsigned Bit(Section section) { return 1u << static_cast<unsigned>(section); }
  unsigned bits = 0;
};
