/*
 * Defines the per-type document counter, whose Add accumulates into a count that starts at 0.
 */
#include "model/DocumentTypeInfo.h"

namespace {
LiveCounter counter;
} // namespace

DocumentTypeInfo::DocumentTypeInfo(CString type) : type(type), live(counter) {}

DocumentTypeInfo::~DocumentTypeInfo() = default;

long DocumentTypeInfo::LiveObjects() { return counter.Live(); }

// No range check: Add(3) then Add(-1) leaves a count of 2.
void DocumentTypeInfo::Add(int added) { count += added; }

DocumentTypeInfoCollection::DocumentTypeInfoCollection() = default;
DocumentTypeInfoCollection::~DocumentTypeInfoCollection() = default;
