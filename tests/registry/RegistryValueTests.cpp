/*
 * Tests NRegistryValue on its own, a move-only owner of a type, a data pointer and a size. Assign
 * copies bytes, even out of its own buffer, while Attach adopts a caller's buffer and Allocate
 * makes a new one of the given size; all three keep or set the type as shown. Clear and a move
 * leave the all-zero state that ExpectFresh checks. GetDword, IsDwordType and equality are checked
 * case by case over types and byte lengths.
 */
#include "native/registry/NRegistryValue.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

using Tavrin::Native::NRegistryValue;

// Compile-time checks: copying is refused, and moves are noexcept.
static_assert(!std::is_copy_constructible_v<NRegistryValue> && !std::is_copy_assignable_v<NRegistryValue>);
static_assert(std::is_nothrow_move_constructible_v<NRegistryValue> &&
              std::is_nothrow_move_assignable_v<NRegistryValue>);

namespace {

// A null Data yields an empty vector, so no arithmetic is done on a null pointer.
std::vector<BYTE> Bytes(const NRegistryValue& value) {
  return value.Data() ? std::vector<BYTE>(value.Data(), value.Data() + value.Size()) : std::vector<BYTE>();
}

NRegistryValue Make(DWORD type, const std::vector<BYTE>& bytes) {
  NRegistryValue value;
  value.Assign(type, bytes.data(), static_cast<DWORD>(bytes.size()));
  return value;
}

// The all-zero state: type 0, no buffer, size 0, and IsEmpty true.
void ExpectFresh(const NRegistryValue& value) {
  EXPECT_EQ(value.Type(), 0u);
  EXPECT_EQ(value.Data(), nullptr);
  EXPECT_EQ(value.Size(), 0u);
  EXPECT_TRUE(value.IsEmpty());
}

} // namespace

TEST(NRegistryValue, FreshValueIsAllZero) {
  NRegistryValue value;
  ExpectFresh(value);
}

// Changing the source afterwards leaves the value alone, and its pointer differs from the
// source's.
TEST(NRegistryValue, AssignCopiesTheBytes) {
  BYTE source[] = {1, 2, 3};
  NRegistryValue value;
  value.Assign(REG_BINARY, source, 3);
  source[0] = 9;
  EXPECT_EQ(value.Type(), DWORD(REG_BINARY));
  EXPECT_NE(value.Data(), source);
  EXPECT_EQ(Bytes(value), (std::vector<BYTE>{1, 2, 3}));
  EXPECT_FALSE(value.IsEmpty());
}

// A buffer this large gets pages of its own, which the heap gives back when it is freed: bytes read
// after the free are gone, not stale copies that happen to match.
TEST(NRegistryValue, AssignFromItsOwnBytes) {
  // 4 MiB of 0x5A. Assigning from the value's own Data must copy the bytes before the old buffer
  // goes; the second Assign takes only the last four bytes of that buffer.
  const size_t large = 4u << 20;
  NRegistryValue value = Make(REG_BINARY, std::vector<BYTE>(large, 0x5A));
  value.Assign(REG_SZ, value.Data(), value.Size());
  EXPECT_EQ(value.Type(), DWORD(REG_SZ));
  EXPECT_EQ(Bytes(value), std::vector<BYTE>(large, 0x5A));
  // Its own tail only.
  value.Assign(REG_BINARY, value.Data() + large - 4, 4);
  EXPECT_EQ(Bytes(value), std::vector<BYTE>(4, 0x5A));
}

TEST(NRegistryValue, AssignWithoutBytesKeepsOnlyTheType) {
  NRegistryValue value = Make(REG_BINARY, {1, 2});
  // A null pointer makes the size count for nothing: the size becomes 0, not 10.
  value.Assign(REG_SZ, nullptr, 10);
  EXPECT_EQ(value.Type(), DWORD(REG_SZ));
  EXPECT_EQ(value.Data(), nullptr);
  EXPECT_EQ(value.Size(), 0u);
}

// AssignString stores the wide text with its terminator, so L"ab" is 6 bytes. SetStringValue sets
// REG_SZ, and "" gives two zero bytes. A null text keeps the type but leaves no buffer.
TEST(NRegistryValue, AssignStringKeepsTheTerminator) {
  NRegistryValue value;
  value.AssignString(REG_EXPAND_SZ, L"ab");
  EXPECT_EQ(value.Type(), DWORD(REG_EXPAND_SZ));
  ASSERT_EQ(value.Size(), 6u);
  EXPECT_EQ(std::memcmp(value.Data(), L"ab", 6), 0);

  value.SetStringValue(L"");
  EXPECT_EQ(value.Type(), DWORD(REG_SZ));
  EXPECT_EQ(Bytes(value), (std::vector<BYTE>{0, 0}));

  value.AssignString(REG_MULTI_SZ, nullptr);
  EXPECT_EQ(value.Type(), DWORD(REG_MULTI_SZ));
  EXPECT_TRUE(value.IsEmpty());
  EXPECT_EQ(value.Data(), nullptr);
}

TEST(NRegistryValue, SetDwordStoresFourBytesInEitherOrder) {
  struct Case {
    DWORD number;
    bool bigEndian;
    std::vector<BYTE> bytes;
  };
  const Case cases[] = {
      {0x12345678, false, {0x78, 0x56, 0x34, 0x12}},
      {0x12345678, true, {0x12, 0x34, 0x56, 0x78}}, // most significant byte first
      {0x00000001, true, {0x00, 0x00, 0x00, 0x01}},
      {0x0000FFFF, true, {0x00, 0x00, 0xFF, 0xFF}},
      {0, true, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.number << " big-endian " << c.bigEndian);
    // Starts as a one-byte REG_SZ to show that SetDword replaces both the type and the bytes,
    // setting REG_DWORD even for the big-endian order.
    NRegistryValue value = Make(REG_SZ, {1});
    value.SetDword(c.number, c.bigEndian);
    EXPECT_EQ(value.Type(), DWORD(REG_DWORD));
    EXPECT_EQ(Bytes(value), c.bytes);
    // Read back under the type the bytes were written for, the number comes back.
    value.SetType(c.bigEndian ? REG_DWORD_BIG_ENDIAN : REG_DWORD);
    EXPECT_EQ(value.GetDword(), c.number);
  }
}

// Only the first four bytes count, extra ones are ignored, and REG_BINARY is read little-endian.
// Fewer than four bytes, or a fresh value, give 0xFFFFFFFF.
TEST(NRegistryValue, GetDwordReadsOnlyWhatIsThere) {
  struct Case {
    DWORD type;
    std::vector<BYTE> bytes;
    DWORD number;
  };
  const Case cases[] = {
      {REG_DWORD, {1, 0, 0, 0}, 1},
      {REG_DWORD_BIG_ENDIAN, {0, 0, 0, 1}, 1},
      {REG_DWORD_BIG_ENDIAN, {0x12, 0x34, 0x56, 0x78, 0xAA}, 0x12345678},
      {REG_BINARY, {0x78, 0x56, 0x34, 0x12, 0xAA, 0xBB}, 0x12345678}, // the first four bytes
      {REG_DWORD, {1, 2, 3}, 0xFFFFFFFF},                             // too short
      {REG_DWORD_BIG_ENDIAN, {1}, 0xFFFFFFFF},
      {REG_DWORD, {}, 0xFFFFFFFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.bytes.size() << " bytes");
    EXPECT_EQ(Make(c.type, c.bytes).GetDword(), c.number);
  }
  EXPECT_EQ(NRegistryValue().GetDword(), 0xFFFFFFFFu);
}

TEST(NRegistryValue, AttachAdoptsTheBuffer) {
  // The value takes ownership of this new[] buffer; the test never deletes it.
  BYTE* buffer = new BYTE[3]{7, 8, 9};
  NRegistryValue value = Make(REG_SZ, {1, 2});
  value.Attach(REG_BINARY, buffer, 3);
  EXPECT_EQ(value.Type(), DWORD(REG_BINARY));
  EXPECT_EQ(value.Data(), buffer);
  EXPECT_EQ(value.Size(), 3u);

  // As with Assign, a null pointer with a size of 4 leaves the size at 0.
  value.Attach(REG_DWORD, nullptr, 4);
  EXPECT_EQ(value.Type(), DWORD(REG_DWORD));
  EXPECT_EQ(value.Data(), nullptr);
  EXPECT_EQ(value.Size(), 0u);
}

TEST(NRegistryValue, AllocateKeepsTheType) {
  NRegistryValue value = Make(REG_MULTI_SZ, {1, 2});
  // Allocate hands out a new buffer of exactly the requested size and leaves the type untouched.
  BYTE* buffer = value.Allocate(5);
  ASSERT_NE(buffer, nullptr);
  EXPECT_EQ(value.Data(), buffer);
  EXPECT_EQ(value.Size(), 5u);
  EXPECT_EQ(value.Type(), DWORD(REG_MULTI_SZ));
}

TEST(NRegistryValue, ClearZeroesEverything) {
  NRegistryValue value = Make(REG_BINARY, {1, 2, 3});
  value.Clear();
  ExpectFresh(value);
}

TEST(NRegistryValue, FieldAccess) {
  NRegistryValue value = Make(REG_BINARY, {5});
  value.SetType(42);
  EXPECT_EQ(value.Type(), 42u);
  // Data gives writable access to the stored bytes.
  value.Data()[0] = 6;
  EXPECT_EQ(Bytes(value), std::vector<BYTE>{6});
}

TEST(NRegistryValue, IsDwordType) {
  // Spans the standard type numbers from REG_NONE to REG_QWORD; only REG_DWORD and
  // REG_DWORD_BIG_ENDIAN count as number types.
  for (DWORD type = 0; type <= 11; ++type) {
    SCOPED_TRACE(type);
    NRegistryValue value;
    value.SetType(type);
    EXPECT_EQ(value.IsDwordType(), type == REG_DWORD || type == REG_DWORD_BIG_ENDIAN);
  }
}

// Equality needs the same type, size and bytes. Both operand orders and != are checked, so the
// result is symmetric and != is its negation.
TEST(NRegistryValue, Equality) {
  struct Case {
    const char* what;
    DWORD typeA;
    std::vector<BYTE> a;
    DWORD typeB;
    std::vector<BYTE> b;
    bool equal;
  };
  const Case cases[] = {
      {"same bytes", REG_BINARY, {1, 2, 3}, REG_BINARY, {1, 2, 3}, true},
      {"other type", REG_BINARY, {1, 2, 3}, REG_SZ, {1, 2, 3}, false},
      {"other size", REG_BINARY, {1, 2, 3}, REG_BINARY, {1, 2}, false},
      {"other bytes", REG_BINARY, {1, 2, 3}, REG_BINARY, {1, 2, 4}, false},
      {"both empty", REG_SZ, {}, REG_SZ, {}, true},
      {"empty, other type", REG_SZ, {}, REG_NONE, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const NRegistryValue a = Make(c.typeA, c.a);
    const NRegistryValue b = Make(c.typeB, c.b);
    EXPECT_EQ(a == b, c.equal);
    EXPECT_EQ(b == a, c.equal);
    EXPECT_EQ(a != b, !c.equal);
  }
  // A zero-byte buffer equals no buffer.
  NRegistryValue allocated;
  allocated.Allocate(0);
  EXPECT_TRUE(allocated == NRegistryValue());
}

// Moving hands over the same buffer pointer and leaves the source fresh. Move-assigning a value to
// itself through a reference keeps its buffer and size.
TEST(NRegistryValue, MovesTransferTheBuffer) {
  NRegistryValue source = Make(REG_BINARY, {1, 2, 3});
  const BYTE* buffer = source.Data();

  NRegistryValue moved(std::move(source));
  EXPECT_EQ(moved.Data(), buffer);
  EXPECT_EQ(moved.Type(), DWORD(REG_BINARY));
  EXPECT_EQ(moved.Size(), 3u);
  ExpectFresh(source);

  NRegistryValue target = Make(REG_SZ, {9});
  target = std::move(moved);
  EXPECT_EQ(target.Data(), buffer);
  EXPECT_EQ(target.Type(), DWORD(REG_BINARY));
  ExpectFresh(moved);

  NRegistryValue& alias = target;
  target = std::move(alias);
  EXPECT_EQ(target.Data(), buffer);
  EXPECT_EQ(target.Size(), 3u);
}
