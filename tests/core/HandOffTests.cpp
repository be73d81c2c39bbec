/*
 * Checks HandOff and HandOffTo. HandOff gives a unique_ptr's object to a collection's Add and
 * empties the pointer only once Add returns. HandOffTo builds an owning whole from several parts
 * and empties their pointers only after the constructor succeeds. Part counts the instances alive,
 * so a leak or a double free shows as a count other than zero.
 */
#include "native/core/HandOff.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace Tavrin::Native;

namespace {

int alive = 0;
struct Part {
  Part() { ++alive; }
  ~Part() { --alive; }
};

// Owns what it is given; refuses when told to.
struct Collection {
  bool refuse = false;
  std::vector<std::unique_ptr<Part>> items;
  // A refusing Add throws before storing the item, so ownership has to stay with the caller's
  // pointer.
  void Add(Part* item) {
    if (refuse)
      throw std::runtime_error("full");
    items.emplace_back(item);
  }
};

struct Whole {
  std::unique_ptr<Part> first, second;
  Whole(Part* first, Part* second) : first(first), second(second) {}
};

struct Refusing {
  // Throws after receiving the raw parts, so they must still belong to the caller's pointers.
  Refusing(Part*, Part*) { throw std::runtime_error("refused"); }
};

} // namespace

TEST(HandOff, TheCollectionOwnsWhatItTook) {
  Collection collection;
  auto item = std::make_unique<Part>();
  Part* raw = item.get();
  EXPECT_EQ(HandOff(item, collection), raw);
  EXPECT_EQ(item, nullptr);
  ASSERT_EQ(collection.items.size(), 1u);
  EXPECT_EQ(collection.items[0].get(), raw);
}

TEST(HandOff, TheOwnerKeepsWhatTheCollectionRefused) {
  // alive is shared by the tests, so each test that reads it starts from zero.
  alive = 0;
  {
    Collection collection;
    collection.refuse = true;
    auto item = std::make_unique<Part>();
    EXPECT_THROW(HandOff(item, collection), std::runtime_error);
    EXPECT_NE(item, nullptr);
  }
  // Zero means the refused item was freed once, by its own unique_ptr.
  EXPECT_EQ(alive, 0);
}

TEST(HandOff, AWholeTakesItsPartsOrLeavesThemWithTheirOwners) {
  alive = 0;
  {
    auto first = std::make_unique<Part>();
    auto second = std::make_unique<Part>();
    Part* raw = first.get();
    std::unique_ptr<Whole> whole = HandOffTo<Whole>(first, second);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(whole->first.get(), raw);
    EXPECT_EQ(alive, 2);
  }
  EXPECT_EQ(alive, 0);
  {
    auto first = std::make_unique<Part>();
    auto second = std::make_unique<Part>();
    EXPECT_THROW(HandOffTo<Refusing>(first, second), std::runtime_error);
    // The failed construction left both parts with their owners, which free them at the end of the
    // scope.
    EXPECT_NE(first, nullptr);
    EXPECT_NE(second, nullptr);
  }
  EXPECT_EQ(alive, 0);
}
