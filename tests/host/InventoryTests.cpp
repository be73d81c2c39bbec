// The inventory room's own collection of the applications, which it reads from the system beside
// the provider: the polls it makes, where it can be cancelled, and how it fails, against scripted
// controls and uninstall entries of redirected hives.
#include "FakeProvider.h"

#include "host/inventory/CollectionControl.h"
#include "host/inventory/Inventory.h"
#include "native/core/Exception.h"
#include "tests/support/RegistryOverride.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <map>
#include <vector>

using TestSupport::RegistryOverride;

namespace {

// Records what the collection enters, leaves and polls; a test may act at a poll.
class ScriptedControl : public CollectionControl {
public:
  // Each entered section is recorded in order and becomes the current one, so the polls that
  // follow are counted under it.
  void Enter(Section section) override {
    entered.push_back(section);
    current = section;
  }
  // This only counts. A test compares the count with the sections entered, and in the failure test
  // all three are left although one of them threw.
  void Leave() override { ++left; }
  // Polls are numbered per current section, starting at 1. The count is raised before onPoll runs,
  // so a poll at which the callback throws is still counted, as the cancellation test expects.
  void Poll() override {
    const int number = ++polls[current];
    if (onPoll)
      onPoll(current, number);
  }

  std::vector<Section> entered;
  int left = 0;
  std::map<Section, int> polls;
  std::function<void(Section, int)> onPoll;

private:
  // Polls made before any Enter are counted under Machine.
  Section current = Section::Machine;
};

class InventoryApplications : public ::testing::Test {
protected:
  void SetUp() override {
    // These are the sections collected. The order given here is the order the test later expects
    // them to be entered.
    for (Section section : {Section::Monitors, Section::Applications, Section::Documents})
      sections.Add(section);
    const std::wstring uninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    for (const wchar_t* name : {L"M1", L"M2", L"M3"})
      RegistryOverride::SetString(HKEY_LOCAL_MACHINE, uninstall + name, L"DisplayName", name);
    // This key has no DisplayName, so it gives no application but is still polled: three machine
    // applications plus one user application gives five polls in all.
    RegistryOverride::CreateKey(HKEY_LOCAL_MACHINE, uninstall + L"Nameless");
    RegistryOverride::SetString(HKEY_CURRENT_USER, uninstall + L"U1", L"DisplayName", L"U1");
  }

  RegistryOverride registry;
  FakeProvider provider;
  ScriptedControl control;
  Inventory inventory;
  SectionSet sections; // the monitors, the applications and the documents
};

} // namespace

// The applications come from the redirected uninstall keys, not from the provider, so the provider
// sees only the monitors and the documents.
TEST_F(InventoryApplications, OnePollPerEntryAndNoCallToTheProvider) {
  inventory.Collect(provider, sections, control);
  EXPECT_EQ(control.entered,
            (std::vector<Section>{Section::Monitors, Section::Applications, Section::Documents}));
  EXPECT_EQ(control.left, 3);
  EXPECT_EQ(control.polls[Section::Applications], 5); // the nameless entry too
  EXPECT_EQ(provider.calls, (std::vector<std::string>{"monitors", "documents"}));
  EXPECT_TRUE(inventory.collected.Has(Section::Applications));
  ASSERT_EQ(inventory.applications.size(), 2u);
  // The first group holds the three named machine entries, and the second holds the single user
  // entry.
  EXPECT_EQ(inventory.applications[0].applications.size(), 3u);
  EXPECT_EQ(inventory.applications[1].applications.size(), 1u);
}

TEST_F(InventoryApplications, ACancellationAtAPollLeavesTheCollection) {
  // The cancellation comes at the first poll, at one in the middle, and at the fifth and last of
  // the five entries.
  for (int at : {1, 4, 5}) {
    SCOPED_TRACE(at);
    ScriptedControl cancelling;
    cancelling.onPoll = [at](Section section, int number) {
      if (section == Section::Applications && number == at)
        throw Tavrin::Native::OperationCanceledException(L"stop");
    };
    FakeProvider fresh;
    Inventory partial;
    // A cancellation is not caught per section. It leaves Collect at once, so the documents are
    // never entered and the applications are never marked collected.
    EXPECT_THROW(partial.Collect(fresh, sections, cancelling), Tavrin::Native::OperationCanceledException);
    EXPECT_EQ(cancelling.polls[Section::Applications], at);
    EXPECT_EQ(cancelling.entered, (std::vector<Section>{Section::Monitors, Section::Applications}));
    EXPECT_EQ(fresh.calls, (std::vector<std::string>{"monitors"})); // the documents were not collected
    EXPECT_FALSE(partial.collected.Has(Section::Applications));
  }
}

TEST_F(InventoryApplications, AFailureFailsTheApplicationsAlone) {
  // An error at the second poll is caught for the applications alone, and the monitors and the
  // documents are still collected after it.
  control.onPoll = [](Section section, int number) {
    if (section == Section::Applications && number == 2)
      throw Tavrin::Native::Win32Exception(5ul, L"the uninstall entries");
  };
  inventory.Collect(provider, sections, control);
  EXPECT_EQ(control.left, 3);
  EXPECT_TRUE(inventory.collected.Has(Section::Monitors));
  EXPECT_TRUE(inventory.collected.Has(Section::Documents));
  EXPECT_FALSE(inventory.collected.Has(Section::Applications));
  ASSERT_EQ(inventory.errors.count(Section::Applications), 1u);
  const Failure& failure = inventory.errors.at(Section::Applications);
  EXPECT_TRUE(failure.hasCode);
  // Win32 error 5 is written in its HRESULT form: 0x80070000 combined with 5 gives 0x80070005.
  EXPECT_EQ(failure.CodeText(), "0x80070005");
  EXPECT_EQ(failure.message.rfind("the uninstall entries", 0), 0u) << failure.message;
}
