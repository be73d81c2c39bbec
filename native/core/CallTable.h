#pragma once
// The tables of platform calls that tests script. Where Wine lacks a call, or answers it with a
// fixed value, that area's calls go through one table whose entries are named after the platform
// functions. Product code reads the table through CallTable<Table>::Calls() and cannot change it;
// a test replaces entries with a ScopedCallOverride, which puts the table back when it ends.
//
// A table is a struct of entries, each declared `decltype(&::Name) Name = nullptr;`, and a static
// `Table Real()` that assigns every entry by name with TAVRIN_REAL_CALL(table, Name): an entry
// never holds a function of another name.

namespace Tavrin {
namespace Native {

template <class TableType> class ScopedCallOverride;

template <class TableType> class CallTable {
public:
  CallTable() = delete;

  // The entries in use: the real ones (made on first use), unless an override is alive.
  static const TableType& Calls() noexcept { return Entries(); }

private:
  friend class ScopedCallOverride<TableType>;

  static TableType& Entries() noexcept {
    static TableType entries = TableType::Real();
    return entries;
  }
};

// For tests: while it lives, the entries of Table() may be replaced; the others stay as they
// were. When it ends, the table holds again what it held before: the real entries, unless an
// outer override is alive. Overrides end in the reverse order of their making, as scopes do, on
// the thread that calls through the table, while no call through it runs.
template <class TableType> class ScopedCallOverride {
public:
  ScopedCallOverride() : before(CallTable<TableType>::Entries()) {}
  ~ScopedCallOverride() { CallTable<TableType>::Entries() = before; }
  ScopedCallOverride(const ScopedCallOverride&) = delete;
  ScopedCallOverride& operator=(const ScopedCallOverride&) = delete;

  // The entries to replace.
  TableType& Table() noexcept { return CallTable<TableType>::Entries(); }

private:
  const TableType before;
};

} // namespace Native
} // namespace Tavrin

// Assigns a table's entry the platform function of the entry's own name.
#define TAVRIN_REAL_CALL(table, name) ((table).name = &::name)
