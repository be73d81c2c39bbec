// The outbox in a folder of the test's own: reports kept whole under names of ours, listed oldest
// first, claimed by one run at a time and removed through the claim.
#include "host/delivery/Outbox.h"
#include "host/delivery/OutboxName.h"
#include "native/core/Exception.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// Reads the whole file in binary mode through its stream buffer, so CR LF pairs and NUL bytes come
// back as stored and can be compared with a body byte for byte.
std::string FileBytes(const std::wstring& path) {
  std::ifstream file(path.c_str(), std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// GetFileAttributesW succeeds for folders as well as files, so this is true for either and checks
// that nothing at all is left under a name.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Keeps what follows the last backslash; with no backslash, npos plus one wraps to 0 and the whole
// text comes back, so a\b.ocs gives b.ocs and b.ocs stays b.ocs.
std::wstring FileName(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

class OutboxFolder : public ::testing::Test {
protected:
  TestSupport::TempFolder folder{L"outbox"};
};

} // namespace

TEST_F(OutboxFolder, AKeptReportHoldsTheBodyAsSentUnderANameOfOurs) {
  // The outbox lies three folders below one that exists, so Keep has to make them before it
  // writes.
  const Outbox outbox(folder.PathOf(L"made\\on\\demand"));
  // Every byte kept, the NUL inside too.
  const char sent[] = "<REQUEST>\r\n\xC3\xA9\0end</REQUEST>";
  // sizeof counts the NUL that ends the literal, so minus one keeps the inner NUL and the text
  // after it, which a string built from the bare pointer would lose.
  const std::string body(sent, sizeof sent - 1);
  const std::wstring path = outbox.Keep(FleetFormat::Ocs, body);
  // rfind from position 0 can match only at the start, so this is a check that the path begins
  // with the folder and the report- prefix.
  EXPECT_EQ(path.rfind(folder.PathOf(L"made\\on\\demand\\report-"), 0), 0u);
  EXPECT_EQ(FileBytes(path), body);
  OutboxName name;
  EXPECT_EQ(ReadOutboxFileName(FileName(path), name), OutboxEntry::Kept);
  EXPECT_EQ(name.format, FleetFormat::Ocs);
  EXPECT_EQ(name.process, GetCurrentProcessId());
  EXPECT_FALSE(Exists(path + L".partial"));
}

TEST_F(OutboxFolder, ReportsAreListedOldestFirstByFormat) {
  const Outbox outbox(folder.Path());
  std::vector<std::wstring> ocs;
  for (int i = 0; i < 5; ++i) {
    ocs.push_back(FileName(outbox.Keep(FleetFormat::Ocs, "ocs " + std::to_string(i))));
    outbox.Keep(FleetFormat::Glpi, "glpi " + std::to_string(i));
  }
  // Ocs and Glpi reports are kept in turn; the Ocs listing must hold exactly the five Ocs names in
  // the order kept, with the Glpi files counted apart.
  const Outbox::Listing listing = outbox.List(FleetFormat::Ocs);
  EXPECT_EQ(listing.kept, ocs);
  EXPECT_EQ(listing.otherFormat.size(), 5u);
  // Claiming in listed order gets back bodies 0 to 4, so the listing follows the order of keeping;
  // each claim is dropped at the end of its statement.
  for (std::size_t i = 0; i < ocs.size(); ++i)
    EXPECT_EQ(outbox.Claim(ocs[i], FleetFormat::Ocs)->Body(), "ocs " + std::to_string(i));
}

TEST_F(OutboxFolder, AMissingFolderHoldsNothing) {
  const Outbox outbox(folder.PathOf(L"never-made"));
  // Listing an absent folder gives empty lists rather than an error, and unlike Keep it makes no
  // folder.
  const Outbox::Listing listing = outbox.List(FleetFormat::Glpi);
  EXPECT_TRUE(listing.kept.empty());
  EXPECT_TRUE(listing.foreign.empty());
  EXPECT_FALSE(Exists(folder.PathOf(L"never-made")));
}

TEST_F(OutboxFolder, AClaimIsForOneRunAloneAndRemovesTheReport) {
  const Outbox outbox(folder.Path());
  const std::wstring name = FileName(outbox.Keep(FleetFormat::Glpi, "{}"));
  std::unique_ptr<KeptReport> claim = outbox.Claim(name, FleetFormat::Glpi);
  ASSERT_TRUE(claim);
  EXPECT_EQ(claim->Body(), "{}");
  EXPECT_EQ(claim->Path(), folder.PathOf(name));
  // A second run finds it taken.
  EXPECT_FALSE(outbox.Claim(name, FleetFormat::Glpi));
  claim->Remove();
  EXPECT_FALSE(Exists(folder.PathOf(name)));
  EXPECT_FALSE(outbox.Claim(name, FleetFormat::Glpi));
  // A claim let go without removal leaves the report for the next run.
  const std::wstring other = FileName(outbox.Keep(FleetFormat::Glpi, "[]"));
  // The temporary claim is reset at once, letting it go without removing the file.
  outbox.Claim(other, FleetFormat::Glpi).reset();
  EXPECT_TRUE(outbox.Claim(other, FleetFormat::Glpi));
}

TEST_F(OutboxFolder, WhatIsNotOursIsListedAsSuchAndNeverClaimedAsAReport) {
  const Outbox outbox(folder.Path());
  // A folder under a well-formed report name is listed as foreign, like readme.txt, while the
  // .partial file gets a list of its own.
  folder.AddFolder(L"report-0000000000000001-00000001.ocs");
  folder.AddFile(L"report-0000000000000002-00000001.ocs.partial", "<REQ");
  folder.AddFile(L"readme.txt");
  const Outbox::Listing listing = outbox.List(FleetFormat::Ocs);
  EXPECT_TRUE(listing.kept.empty());
  EXPECT_EQ(listing.partial, (std::vector<std::wstring>{L"report-0000000000000002-00000001.ocs.partial"}));
  std::vector<std::wstring> foreign = listing.foreign;
  // Sorted first, since the test does not fix the order of the foreign names.
  std::sort(foreign.begin(), foreign.end());
  EXPECT_EQ(foreign, (std::vector<std::wstring>{L"readme.txt", L"report-0000000000000001-00000001.ocs"}));
  // A folder under a report's name is refused when claimed.
  EXPECT_THROW(outbox.Claim(L"report-0000000000000001-00000001.ocs", FleetFormat::Ocs),
               Tavrin::Native::Exception);
}

TEST_F(OutboxFolder, AFileLargerThanAnyReportIsRefused) {
  const Outbox outbox(folder.Path());
  const std::wstring name = L"report-0000000000000003-00000001.ocs";
  {
    std::ofstream big(folder.PathOf(name).c_str(), std::ios::binary);
    // Seeking to MaxKeptReportSize and writing one byte makes the file one byte over the limit;
    // the block closes the stream so the size is on disk before Claim looks.
    big.seekp(static_cast<std::streamoff>(MaxKeptReportSize));
    big.put('x');
  }
  try {
    outbox.Claim(name, FleetFormat::Ocs);
    ADD_FAILURE() << "claimed";
  } catch (const Tavrin::Native::Exception& error) {
    EXPECT_NE(error.message.find(L"is larger than any report; it is left alone"), std::wstring::npos);
  }
  EXPECT_TRUE(Exists(folder.PathOf(name)));
}

TEST_F(OutboxFolder, AnOutboxThatCannotBeMadeKeepsNothing) {
  const std::wstring file = folder.AddFile(L"taken", "x");
  // No folder can be made below an existing file, so Keep must throw, and the file named taken
  // keeps its single byte x.
  const Outbox outbox(file + L"\\Outbox");
  EXPECT_THROW(outbox.Keep(FleetFormat::Ocs, "<REQUEST/>"), Tavrin::Native::Exception);
  EXPECT_EQ(FileBytes(file), "x");
}
