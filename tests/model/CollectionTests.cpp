/*
 * Tests the model's collections and items. CollectionBase looks items up by exact key, deletes the
 * items it holds, keeps duplicates, skips null and frees an item it cannot index;
 * MonitorCollection also deletes its monitors, while DeviceCollection only stores pointers.
 * LiveObjects counts taken before and after a block show whether each object was freed. The
 * Monitor tests cover which readings are present, and the ItemBase test covers its time and span.
 */
#include "model/ApplicationInfo.h"
#include "model/DeviceInfo.h"
#include "model/DocumentTypeInfo.h"
#include "model/Monitor.h"

#include <gtest/gtest.h>

#include <new>
#include <vector>

TEST(CollectionBase, ContainsSubscriptAndOwnership) {
  // Counting relative to before keeps the check correct whatever earlier tests left alive.
  const long before = DocumentTypeInfo::LiveObjects();
  {
    DocumentTypeInfoCollection documents;
    EXPECT_FALSE(documents.Contains(L".doc"));
    EXPECT_EQ(documents[L".doc"], nullptr);

    CollectionBase<DocumentTypeInfo>& base = documents; // the add operation is virtual
    base.Add(new DocumentTypeInfo(L".doc"));
    base.Add(new DocumentTypeInfo(L".DOC"));
    EXPECT_EQ(DocumentTypeInfo::LiveObjects(), before + 2);
    EXPECT_TRUE(documents.Contains(L".doc"));
    EXPECT_TRUE(documents.Contains(L".DOC")); // keys are exact
    EXPECT_FALSE(documents.Contains(L".Doc"));

    DocumentTypeInfo* item = documents[L".doc"];
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetCount(), 0);
    item->Add(1);
    item->Add(1);
    EXPECT_EQ(documents[L".doc"]->GetCount(), 2);
    EXPECT_EQ(documents.GetCount(), 2);
    EXPECT_EQ(documents.GetAt(1)->GetKey(), L".DOC");

    // Clear deletes the items as well as emptying the index, as the count falling back to before
    // shows; the .txt item added afterwards is left for the destructor.
    documents.Clear();
    EXPECT_EQ(documents.GetCount(), 0);
    EXPECT_FALSE(documents.Contains(L".doc"));
    EXPECT_EQ(DocumentTypeInfo::LiveObjects(), before);
    documents.Add(new DocumentTypeInfo(L".txt"));
  }
  EXPECT_EQ(DocumentTypeInfo::LiveObjects(), before); // the destructor frees the rest
}

// A lookup by a repeated key returns the first item added, and adding null changes nothing.
TEST(CollectionBase, DuplicateKeyKeepsBothAndAnswersTheFirst) {
  ApplicationInfoCollection applications;
  ApplicationInfo* first = new ApplicationInfo(L"App 1.0", L"App", L"", L"1.0");
  applications.Add(first);
  applications.Add(new ApplicationInfo(L"App 1.0", L"App", L"Other", L"1.0"));
  EXPECT_EQ(applications.GetCount(), 2);
  EXPECT_EQ(applications[L"App 1.0"], first);
  applications.Add(nullptr);
  EXPECT_EQ(applications.GetCount(), 2);
}

namespace {
// An item whose key cannot be made, as when memory runs out while the index takes it.
struct Unkeyable {
  static int live;
  Unkeyable() { ++live; }
  ~Unkeyable() { --live; }
  // A key that throws lets the test check, through live, that Add deletes the item when indexing
  // fails.
  CString GetKey() const { throw std::bad_alloc(); }
};
int Unkeyable::live = 0;
} // namespace

TEST(CollectionBase, AnItemThatCannotBeAddedIsFreed) {
  CollectionBase<Unkeyable> collection;
  EXPECT_THROW(collection.Add(new Unkeyable), std::bad_alloc);
  EXPECT_EQ(Unkeyable::live, 0);
  EXPECT_EQ(collection.GetCount(), 0);
}

TEST(CollectionBase, ManyKeys) {
  DocumentTypeInfoCollection documents;
  // Lookups hit every 997th key, from 0 to 19940, 21 in all; 20000 was never added, since the keys
  // run from 0 to 19999.
  for (int i = 0; i < 20000; ++i)
    documents.Add(new DocumentTypeInfo(CString(std::to_wstring(i))));
  for (int i = 0; i < 20000; i += 997)
    EXPECT_TRUE(documents.Contains(CString(std::to_wstring(i))));
  EXPECT_FALSE(documents.Contains(L"20000"));
}

TEST(ApplicationInfo, HoldsItsTextsAndValueNames) {
  ApplicationInfo app(L"key", L"name", L"publisher", L"1.2");
  EXPECT_EQ(app.GetKey(), L"key");
  EXPECT_EQ(app.DisplayName(), L"name");
  EXPECT_EQ(app.Publisher(), L"publisher");
  EXPECT_EQ(app.DisplayVersion(), L"1.2");
  EXPECT_EQ(ApplicationInfo::SystemComponentValue, L"SystemComponent");
  EXPECT_EQ(ApplicationInfo::DisplayNameValue, L"DisplayName");
  EXPECT_EQ(ApplicationInfo::PublisherValue, L"Publisher");
  EXPECT_EQ(ApplicationInfo::DisplayVersionValue, L"DisplayVersion");
}

TEST(MonitorCollection, OwnsMonitorsAndKeepsSignedPositions) {
  const long before = Monitor::LiveObjects();
  {
    MonitorCollection monitors;
    // The left edge is passed as the unsigned 0xFFFFFB00, which is 2^32 − 1280, and read back as
    // −1280; the null Add is skipped.
    monitors.Add(new Monitor(1280, 1024, 0xFFFFFB00u, 0, 32, 60));
    monitors.Add(nullptr);
    ASSERT_EQ(monitors.GetCount(), 1);
    EXPECT_EQ(monitors.GetAt(0)->Left(), -1280);
    EXPECT_EQ(monitors.GetAt(0)->Width(), 1280u);
    EXPECT_EQ(Monitor::LiveObjects(), before + 1);
  }
  EXPECT_EQ(Monitor::LiveObjects(), before);
}

TEST(Monitor, KeepsWhichNumbersAreReadingsApartFromTheirValues) {
  const Monitor everything(0xFFFFFFFFu, 768, 0xFFFFFB00u, 0, 32, 60);
  EXPECT_EQ(everything.Readings(), Monitor::EveryReading);
  EXPECT_TRUE(everything.Has(Monitor::WidthRead));
  EXPECT_EQ(everything.Width(), 0xFFFFFFFFu); // a value, not a marker

  // 0x100 is not a reading bit and is dropped from the mask; Has with several bits is true only
  // when every one of them was read.
  const Monitor partial(1024, 768, 0xFFFFFB00u, 5, 32, 60,
                        Monitor::HeightRead | Monitor::RefreshRateRead | 0x100u /* no such reading */);
  EXPECT_EQ(partial.Readings(), Monitor::HeightRead | Monitor::RefreshRateRead);
  EXPECT_FALSE(partial.Has(Monitor::WidthRead));
  EXPECT_FALSE(partial.Has(Monitor::PositionRead));
  EXPECT_TRUE(partial.Has(Monitor::HeightRead | Monitor::RefreshRateRead));
  EXPECT_FALSE(partial.Has(Monitor::HeightRead | Monitor::WidthRead));
  // What was not read holds 0, as hosts that look at the numbers alone always saw.
  EXPECT_EQ((std::vector<long long>{partial.Width(), partial.Height(), partial.Left(), partial.Top(),
                                    partial.BitsPerPixel(), partial.RefreshRate()}),
            (std::vector<long long>{0, 768, 0, 0, 0, 60}));

  const Monitor nothing(1, 2, 3, 4, 5, 6, 0);
  EXPECT_EQ(nothing.Readings(), 0u);
  EXPECT_EQ((std::vector<long long>{nothing.Width(), nothing.Height(), nothing.Left(), nothing.Top(),
                                    nothing.BitsPerPixel(), nothing.RefreshRate()}),
            (std::vector<long long>(6, 0)));
}

TEST(DeviceCollection, AppendsWithoutOwning) {
  // The device lives on the stack and is added twice, and null is stored as well, giving three
  // entries; the collection must not delete any of them.
  DeviceInfo device(L"ROOT\\X\\0000", L"System", L"Thing");
  {
    DeviceCollection devices;
    devices.Add(&device);
    devices.Add(nullptr);
    devices.Add(&device);
    EXPECT_EQ(devices.Devices.size(), 3u);
  }
  EXPECT_EQ(device.Description(), L"Thing"); // still alive
}

TEST(ItemBase, TimeOfTheItem) {
  DocumentTypeInfo item(L".x");
  // A newly made item already has a time after the point from which spans are counted.
  EXPECT_GT(item.Get2007SpanMs(), 0u);
  ItemBase& base = item;
  // Built as FILETIME-style 100 ns ticks: the Unix-epoch offset, plus 1167609600 seconds, plus
  // 25000 ticks (2.5 ms). GetTime gives back the whole seconds, the span reads 2 with the half
  // millisecond cut off, and a counter of 0 lies before that point and gives 0.
  base.SetTime(NTimeCounter(116444736000000000ULL + 1167609600ULL * 10000000ULL + 25000ULL));
  EXPECT_EQ(base.Get2007SpanMs(), 2u);
  EXPECT_EQ(base.GetTime().GetTime(), 1167609600);
  base.SetTime(NTimeCounter(0));
  EXPECT_EQ(base.Get2007SpanMs(), 0u);
}
