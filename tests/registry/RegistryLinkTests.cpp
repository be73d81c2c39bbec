// Registry symbolic links inside the branches that the whole-branch operations walk. The links are
// real: Wine 8 makes and follows them as Windows does. A walk never follows one out of its branch.

#include "ImportSpy.h"
#include "KeyTest.h"
#include "RegistrySpies.h"

#include "tests/support/PlatformRecord.h"
#include "tests/support/RegistryLink.h"

#include <functional>
#include <string>
#include <vector>

using Tavrin::Native::NRegistryKey;
using TestSupport::CreateLink;
using TestSupport::FullKeyName;
using TestSupport::ReadLink;
using TestSupport::RegistryOverride;

namespace RegistryTests {
namespace {

// The link at path, or empty text when there is none.
std::wstring LinkAt(const std::wstring& path) {
  std::wstring target;
  return ReadLink(Root, path, target) ? target : std::wstring();
}

// A key outside every branch of these tests, with values and a subtree of its own: what a link
// points at, which must survive every operation on the branch whole.
class LinkTest : public KeyTest {
protected:
  LinkTest() {
    RegistryOverride::SetDword(Root, L"Far\\Target", L"n", 7);
    RegistryOverride::SetString(Root, L"Far\\Target\\Sub", L"s", L"text");
    RegistryOverride::SetDword(Root, L"Far\\Target\\Sub\\Deep", L"d", 9);
    target = FullKeyName(Root, L"Far\\Target");
    missing = FullKeyName(Root, L"Far") + L"\\Missing";
  }

  static void ExpectTargetWhole() {
    RegistryOverride::Value value;
    EXPECT_TRUE(RegistryOverride::ReadRaw(Root, L"Far\\Target", L"n", value));
    EXPECT_TRUE(RegistryOverride::ReadRaw(Root, L"Far\\Target\\Sub", L"s", value));
    EXPECT_TRUE(RegistryOverride::ReadRaw(Root, L"Far\\Target\\Sub\\Deep", L"d", value));
    const NRegistryKey key(Root, L"Far\\Target", KEY_READ);
    EXPECT_EQ(key.ValueCount(), 1u);
    EXPECT_EQ(key.SubKeyCount(), 1u);
    EXPECT_FALSE(Exists(L"Far\\Missing"));
  }

  std::wstring target;  // the full name of Far\Target
  std::wstring missing; // the full name of a key that does not exist
};

TEST_F(LinkTest, DeletingABranchRemovesItsLinksAndNeverTheirTargets) {
  const struct {
    const char* way;
    std::function<bool()> remove;
  } ways[] = {
      {"DeleteKeyTree", [] { return NRegistryKey::DeleteKeyTree(Root, L"Soft\\Branch"); }},
      {"DeleteKey",
       [] { return NRegistryKey::DeleteKey(Root, L"Soft\\Branch", TestSupport::RecordOfPlatform(2)); }},
      {"DeleteSubKey", [] { return NRegistryKey(Root, L"Soft", KEY_ALL_ACCESS).DeleteSubKey(L"Branch"); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    RegistryOverride::SetDword(Root, L"Soft\\Branch", L"n", 1);
    RegistryOverride::SetDword(Root, L"Soft\\Branch\\Child", L"n", 2);
    RegistryOverride::SetDword(Root, L"Soft\\Sibling", L"n", 3);
    CreateLink(Root, L"Soft\\Branch\\Link", target);
    CreateLink(Root, L"Soft\\Branch\\Child\\Deeper", target);
    CreateLink(Root, L"Soft\\Branch\\Child\\Dangling", missing);
    EXPECT_TRUE(way.remove());
    EXPECT_FALSE(Exists(L"Soft\\Branch"));
    EXPECT_TRUE(Exists(L"Soft\\Sibling"));
    ExpectTargetWhole();
  }
}

TEST_F(LinkTest, ALinkNamedAsTheBranchIsRemovedItself) {
  CreateLink(Root, L"Soft\\Link", target);
  EXPECT_TRUE(NRegistryKey::DeleteKeyTree(Root, L"Soft\\Link"));
  EXPECT_EQ(LinkAt(L"Soft\\Link"), L"");
  EXPECT_FALSE(Exists(L"Soft\\Link"));
  ExpectTargetWhole();
}

// A walk that followed these links would never end; the spy bounds it, so that such a walk fails
// instead of hanging.
TEST_F(LinkTest, ALinkBackIntoTheBranchEndsTheDeletionAtOnce) {
  RegistryOverride::SetDword(Root, L"Soft\\Loop\\A", L"n", 1);
  const std::wstring loop = FullKeyName(Root, L"Soft\\Loop");
  CreateLink(Root, L"Soft\\Loop\\A\\Back", loop);
  CreateLink(Root, L"Soft\\Loop\\Self", loop + L"\\Self");
  OpenKeySpy opens;
  opens.failAfter = 1000;
  EXPECT_TRUE(NRegistryKey::DeleteKeyTree(Root, L"Soft\\Loop"));
  EXPECT_FALSE(Exists(L"Soft\\Loop"));
  EXPECT_LT(opens.calls, 20);
}

TEST_F(LinkTest, CopyTreeCopiesALinkAsALink) {
  RegistryOverride::SetDword(Root, L"Src", L"n", 1);
  RegistryOverride::SetDword(Root, L"Src\\Sub", L"m", 2);
  const std::wstring source = FullKeyName(Root, L"Src");
  CreateLink(Root, L"Src\\Sub\\Up", source);
  CreateLink(Root, L"Src\\Out", target);
  CreateLink(Root, L"Src\\Gone", missing);
  NRegistryKey from(Root, L"Src", KEY_ALL_ACCESS);
  NRegistryKey to = MakeKey(L"Dst");
  OpenKeySpy opens;
  opens.failAfter = 1000;
  EXPECT_TRUE(NRegistryKey::CopyTree(to, from));
  EXPECT_LT(opens.calls, 100);
  RegistryOverride::Value value;
  EXPECT_TRUE(RegistryOverride::ReadRaw(Root, L"Dst", L"n", value));
  EXPECT_TRUE(RegistryOverride::ReadRaw(Root, L"Dst\\Sub", L"m", value));
  EXPECT_EQ(LinkAt(L"Dst\\Sub\\Up"), source);
  EXPECT_EQ(LinkAt(L"Dst\\Out"), target);
  EXPECT_EQ(LinkAt(L"Dst\\Gone"), missing);
  // The copied link leads where the original does; what it leads to was not copied.
  EXPECT_TRUE(Exists(L"Dst\\Out\\Sub\\Deep"));
  EXPECT_EQ(NRegistryKey(Root, L"Dst", KEY_READ).SubKeyCount(), 3u);
  ExpectTargetWhole();
}

// Under Wine 8 a link refuses values other than its target's name (error 5), but a subkey created
// below a link is created below its target.
TEST_F(LinkTest, CopyTreeNeverWritesThroughALinkInTheDestination) {
  RegistryOverride::SetDword(Root, L"Src\\Sub\\Deeper", L"written", 1);
  CreateLink(Root, L"Dst\\Sub", target);
  NRegistryKey from(Root, L"Src", KEY_ALL_ACCESS);
  NRegistryKey to(Root, L"Dst", KEY_ALL_ACCESS);
  EXPECT_FALSE(NRegistryKey::CopyTree(to, from));
  EXPECT_FALSE(Exists(L"Far\\Target\\Deeper"));
  EXPECT_EQ(LinkAt(L"Dst\\Sub"), target);
  ExpectTargetWhole();
}

TEST_F(LinkTest, ALinkIsCopiedOnlyOverNothingOrAnotherLink) {
  CreateLink(Root, L"Src\\Out", target);
  NRegistryKey from(Root, L"Src", KEY_ALL_ACCESS);
  // An ordinary key of the same name stays as it was.
  RegistryOverride::SetDword(Root, L"Dst\\Out", L"own", 1);
  NRegistryKey to(Root, L"Dst", KEY_ALL_ACCESS);
  EXPECT_FALSE(NRegistryKey::CopyTree(to, from));
  EXPECT_EQ(LinkAt(L"Dst\\Out"), L"");
  RegistryOverride::Value value;
  EXPECT_TRUE(RegistryOverride::ReadRaw(Root, L"Dst\\Out", L"own", value));
  // A link of the same name takes the copied link's target, as a value of the same name would.
  RegistryOverride::DeleteKey(Root, L"Dst\\Out");
  CreateLink(Root, L"Dst\\Out", missing);
  EXPECT_TRUE(NRegistryKey::CopyTree(to, from));
  EXPECT_EQ(LinkAt(L"Dst\\Out"), target);
  ExpectTargetWhole();
}

// Any key may hold a REG_LINK value named SymbolicLinkValue; only a key made as a link is one.
TEST_F(LinkTest, AnOrdinaryKeyHoldingALinkValueIsNoLink) {
  const std::vector<BYTE> name(reinterpret_cast<const BYTE*>(target.data()),
                               reinterpret_cast<const BYTE*>(target.data() + target.size()));
  RegistryOverride::SetRaw(Root, L"Src\\Plain", L"SymbolicLinkValue", REG_LINK, name);
  RegistryOverride::SetDword(Root, L"Src\\Plain\\Child", L"n", 1);
  NRegistryKey from(Root, L"Src", KEY_ALL_ACCESS);
  NRegistryKey to = MakeKey(L"Dst");
  EXPECT_TRUE(NRegistryKey::CopyTree(to, from));
  RegistryOverride::Value value;
  EXPECT_TRUE(RegistryOverride::ReadRaw(Root, L"Dst\\Plain\\Child", L"n", value));
  EXPECT_TRUE(RegistryOverride::ReadRaw(Root, L"Dst\\Plain", L"SymbolicLinkValue", value));
  EXPECT_EQ(value.bytes, name);
  EXPECT_TRUE(NRegistryKey::DeleteKeyTree(Root, L"Src"));
  EXPECT_FALSE(Exists(L"Src"));
  ExpectTargetWhole();
}

// Creating keys fails, so a copy that was wrongly started ends at its first subkey.
struct CreateKeyFailure : ImportSpy {
  CreateKeyFailure() : ImportSpy(L"advapi32.dll", "RegCreateKeyExW", reinterpret_cast<void*>(&Call)) {
    active = this;
  }
  ~CreateKeyFailure() { active = nullptr; }
  static LONG WINAPI Call(HKEY, const wchar_t*, DWORD, wchar_t*, DWORD, REGSAM, SECURITY_ATTRIBUTES*, HKEY*,
                          DWORD*) {
    active->Enter();
    return ERROR_ACCESS_DENIED;
  }
  static inline CreateKeyFailure* active = nullptr;
};

// A predefined root is named through its first subkey, which must be named as itself: named
// through a link, the root seemed to lie elsewhere and a copy into its own subtree was started.
TEST_F(LinkTest, ARootIsNamedByItsOwnSubkeyNotALinksTarget) {
  RegistryOverride::CreateKey(HKEY_CURRENT_USER, L"Far\\Away");
  CreateLink(Root, L"A", FullKeyName(HKEY_CURRENT_USER, L"Far\\Away"));
  RegistryOverride::SetDword(Root, L"", L"rootValue", 1);
  RegistryOverride::CreateKey(Root, L"Src\\Inside");
  NRegistryKey machine(Root);
  NRegistryKey inside(Root, L"Src\\Inside", KEY_ALL_ACCESS);
  CreateKeyFailure creates;
  EXPECT_FALSE(NRegistryKey::CopyTree(inside, machine));
  EXPECT_EQ(creates.calls, 0);
  EXPECT_TRUE(NRegistryKey::IsKeyEmpty(Root, L"Src\\Inside"));
}

// A link takes its name whether or not its target exists; creating a key through a link whose
// target is missing creates the target.
TEST_F(LinkTest, UniqueKeyPathPassesOverLinks) {
  CreateLink(Root, L"Soft\\Item0", missing);
  CreateLink(Root, L"Soft\\Item1", target);
  EXPECT_EQ(NRegistryKey::UniqueKeyPath(Root, L"Soft\\Item", nullptr), L"Soft\\Item2");
}

} // namespace
} // namespace RegistryTests
