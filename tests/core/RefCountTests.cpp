/*
 * Tests for the intrusive count NRefCount and the holder NRefPtr: a new object starts with no
 * holders, each holding NRefPtr adds one, copies add and destroyed holders subtract, moves hand
 * the pointer over without touching the count, and the release that reaches zero deletes the
 * object once.
 */
#include "native/core/NRefCount.h"
#include "native/core/NRefPtr.h"

#include <gtest/gtest.h>

using namespace Tavrin::Native;

namespace {

// Counts its own deletions.
class Probe : public NRefCount {
public:
  // Probe keeps a reference to the caller's counter, so the counter must outlive the Probe; each
  // test's local int does.
  explicit Probe(int& deletions) : deletions(deletions) {}
  ~Probe() override { ++deletions; }

private:
  int& deletions;
};

} // namespace

TEST(NRefPtr, CopiesCountAndLastReleaseDeletesOnce) {
  int deletions = 0;
  Probe* probe = new Probe(deletions);
  EXPECT_EQ(probe->RefCount(), 0u);
  {
    NRefPtr<Probe> first(probe);
    EXPECT_EQ(probe->RefCount(), 1u);
    {
      NRefPtr<Probe> second(first);
      EXPECT_EQ(probe->RefCount(), 2u);
      EXPECT_EQ(second.Get(), probe);
    }
    EXPECT_EQ(probe->RefCount(), 1u);
    EXPECT_EQ(deletions, 0);
  }
  EXPECT_EQ(deletions, 1);
}

TEST(NRefPtr, SelfAssignmentKeepsObjectAndCount) {
  int deletions = 0;
  NRefPtr<Probe> held(new Probe(deletions));
  // Reassigning the pointer already held: if the old one were released before the new one is
  // added, the count would pass through zero and delete the object.
  held = held.Get();
  EXPECT_EQ(deletions, 0);
  EXPECT_EQ(held->RefCount(), 1u);
  NRefPtr<Probe>& alias = held;
  held = alias;
  EXPECT_EQ(held->RefCount(), 1u);
}

TEST(NRefPtr, AssigningNullOrAnotherReleasesTheOld) {
  int firstDeleted = 0, secondDeleted = 0;
  NRefPtr<Probe> held(new Probe(firstDeleted));
  held = new Probe(secondDeleted);
  EXPECT_EQ(firstDeleted, 1);
  EXPECT_FALSE(held.IsNull());
  held = nullptr;
  EXPECT_EQ(secondDeleted, 1);
  EXPECT_TRUE(held.IsNull());
  EXPECT_TRUE(NRefPtr<Probe>().IsNull());
}

TEST(NRefPtr, MoveTransfersWithoutCounting) {
  int deletions = 0;
  NRefPtr<Probe> source(new Probe(deletions));
  NRefPtr<Probe> target(std::move(source));
  EXPECT_TRUE(source.IsNull());
  EXPECT_EQ(target->RefCount(), 1u);
  NRefPtr<Probe> other;
  other = std::move(target);
  EXPECT_EQ(other->RefCount(), 1u);
  other = NRefPtr<Probe>();
  EXPECT_EQ(deletions, 1);
}

TEST(NRefCount, CountWrapsAtSixteenBits) {
  int deletions = 0;
  Probe* probe = new Probe(deletions);
  for (int i = 0; i < 65535; ++i)
    probe->AddRef();
  EXPECT_EQ(probe->RefCount(), 65535u);
  EXPECT_EQ(probe->AddRef(), 0u); // 65536 holders do not fit
  // Back to one holder by hand; the last release deletes it.
  probe->AddRef();
  // The count wrapped from 65535 to 0, the AddRef above brought it to 1, so this Release returns 0
  // and deletes the object.
  EXPECT_EQ(probe->Release(), 0u);
  EXPECT_EQ(deletions, 1);
}
