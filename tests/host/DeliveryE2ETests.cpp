// The delivery of reports against servers on 127.0.0.1 (run by delivery.sh, which starts
// tests/fleet/fleet-test-server.py and names it in FLEET_SERVER, its records folder in
// FLEET_RECORDS): what goes over the wire, what each kind of answer means, the outbox across
// runs. The real OCS server's test is RealOcs (run by ocs-delivery.sh with OCS_URL).
#include "host/delivery/Outbox.h"
#include "host/delivery/ReportSender.h"
#include "host/delivery/Zlib.h"
#include "host/program/CancelState.h"
#include "host/program/FleetRun.h"
#include "native/text/Utf8.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <windows.h>

#include <winhttp.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

std::string Environment(const char* name) {
  char value[2048];
  // GetEnvironmentVariableA returns 0 for a missing variable and the size it needs when the buffer
  // is too small, so only 0 < length < 2048 is a real value. Anything else, including a value that
  // is too long, comes back empty, and the fixtures treat empty as not set.
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof(value));
  return length > 0 && length < sizeof(value) ? std::string(value, length) : std::string();
}

std::string ReadFile(const std::string& path) {
  // Binary mode keeps CR LF bytes as they are. A file that cannot be opened streams nothing, so
  // the result is empty.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// One request as the stand-in recorded it.
struct Recorded {
  // A request read back from the records folder: its method, its path, its headers as pairs and
  // its raw body.
  std::string method, path;
  nlohmann::json headers; // [[name, value], ...]
  std::string body;

  // Header names are matched ignoring case, and the first match wins. A missing header returns the
  // marker "(none)", so tests compare against a visible marker instead of an empty string.
  std::string Header(const std::string& name) const {
    for (const auto& pair : headers) {
      if (_stricmp(pair[0].get<std::string>().c_str(), name.c_str()) == 0)
        return pair[1].get<std::string>();
    }
    return "(none)";
  }
  std::string Inflated() const {
    std::string text;
    // Passes 1u << 20 (1,048,576) as the limit. A body that does not inflate compares as "(not
    // zlib)".
    return ZlibInflate(body, 1u << 20, text) ? text : "(not zlib)";
  }
};

// The records folder is shared by every test and its numbers keep growing, so each test remembers
// where its own requests begin.
class Delivery : public ::testing::Test {
protected:
  void SetUp() override {
    server = Environment("FLEET_SERVER");
    records = Environment("FLEET_RECORDS");
    if (server.empty() || records.empty())
      GTEST_SKIP() << "FLEET_SERVER and FLEET_RECORDS are not set: run tests/host/delivery.sh";
    // For example, if 0001.json to 0007.json already exist, first is 8 and Requests reads from 8
    // on.
    first = Count() + 1;
  }

  // The stand-in's answer chosen by the path's first segment.
  FleetServer Server(const std::string& mode, FleetFormat format = FleetFormat::Ocs) const {
    // The first path segment picks the test server's behaviour: mode "ocs-ok" gives server +
    // "/ocs-ok/ocsinventory".
    return ServerAt(server + "/" + mode + "/ocsinventory", format);
  }
  static FleetServer ServerAt(const std::string& url, FleetFormat format) {
    FleetServer fleet;
    std::string problem;
    // This is an EXPECT rather than an ASSERT, because this is a helper returning a value: a bad
    // URL fails the test, but a server is still returned.
    EXPECT_TRUE(ParseServerUrl(FromUtf8(url), fleet.url, problem)) << problem;
    fleet.format = format;
    fleet.userAgent = L"DataProvider-Inventory_vTest";
    fleet.agentId = L"0d3e1a2b-4c5d-4e6f-8a9b-0c1d2e3f4a5b";
    // A 10-second timeout unless a test overrides it; the silent-server test depends on this
    // value.
    fleet.timeoutMilliseconds = 10000;
    return fleet;
  }

  static std::string RecordPath(const std::string& folder, int number, const char* ending) {
    char name[32];
    // %04d pads to four digits, so number 7 with ".json" gives folder + "/0007.json".
    snprintf(name, sizeof(name), "/%04d%s", number, ending);
    return folder + name;
  }
  std::string RecordPath(int number, const char* ending) const { return RecordPath(records, number, ending); }
  // The requests a stand-in recorded in its folder.
  static int CountIn(const std::string& folder) {
    int count = 0;
    // Counts record numbers upward from 1 until a .json file is missing, so a gap stops the count.
    // The .body files are not checked here.
    while (GetFileAttributesA(RecordPath(folder, count + 1, ".json").c_str()) != INVALID_FILE_ATTRIBUTES)
      ++count;
    return count;
  }
  int Count() const { return CountIn(records); }
  // The requests this test made, in the order the stand-in took them.
  std::vector<Recorded> Requests() const {
    std::vector<Recorded> requests;
    // Count() is re-read on each pass. nlohmann::json::parse throws on a record that is not valid
    // JSON.
    for (int number = first; number <= Count(); ++number) {
      const nlohmann::json entry = nlohmann::json::parse(ReadFile(RecordPath(number, ".json")));
      requests.push_back(
          {entry["method"], entry["path"], entry["headers"], ReadFile(RecordPath(number, ".body"))});
    }
    return requests;
  }

  std::string server, records;
  // Set again by SetUp before every test.
  int first = 1;
};

// A port of 127.0.0.1 that nothing listens on (delivery.sh had the system hand one out and took
// it back).
std::string DeadServer() { return "http://127.0.0.1:" + Environment("FLEET_DEAD_PORT") + "/ocsinventory"; }

} // namespace

TEST_F(Delivery, OcsRequestsCarryTheCompressedBodyAndTheAgentsHeaders) {
  const std::string body =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<REQUEST><DEVICEID>PC-2024-01-02-03-04-05"
      "</DEVICEID><QUERY>INVENTORY</QUERY><CONTENT/></REQUEST>\n";
  // Stored, with the text taken from the server's reply.
  const SendOutcome outcome = SendReport(Server("ocs-ok"), body);
  EXPECT_EQ(outcome.kind, SendOutcome::Kind::Stored) << outcome.text;
  EXPECT_EQ(outcome.text, "OCS: NO_ACCOUNT_UPDATE");
  const std::vector<Recorded> requests = Requests();
  // Exactly one request, so the sender made no retry.
  ASSERT_EQ(requests.size(), 1u);
  const Recorded& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/ocs-ok/ocsinventory");
  EXPECT_EQ(request.Header("Content-Type"), "application/x-compress");
  EXPECT_EQ(request.Header("User-Agent"), "DataProvider-Inventory_vTest");
  // The marker shows that an OCS request carries no GLPI agent id.
  EXPECT_EQ(request.Header("GLPI-Agent-ID"), "(none)");
  EXPECT_EQ(request.Inflated(), body);
  // zlib's compress(): the RFC 1950 header, not gzip's.
  ASSERT_GE(request.body.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(request.body[0]), 0x78);
}

TEST_F(Delivery, GlpiRequestsCarryTheAgentIdAndNoCache) {
  const std::string body = R"({"action":"inventory","deviceid":"PC-2024-01-02-03-04-05","content":{}})";
  const SendOutcome outcome = SendReport(Server("glpi-ok", FleetFormat::Glpi), body);
  EXPECT_EQ(outcome.kind, SendOutcome::Kind::Stored) << outcome.text;
  EXPECT_EQ(outcome.text, "GLPI: ok");
  const std::vector<Recorded> requests = Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-compress-zlib");
  // The same id that ServerAt sets on every server.
  EXPECT_EQ(requests[0].Header("GLPI-Agent-ID"), "0d3e1a2b-4c5d-4e6f-8a9b-0c1d2e3f4a5b");
  EXPECT_EQ(requests[0].Header("Pragma"), "no-cache");
  EXPECT_EQ(requests[0].Header("User-Agent"), "DataProvider-Inventory_vTest");
  EXPECT_EQ(requests[0].Inflated(), body);
}

TEST_F(Delivery, EachKindOfAnswerHasItsVerdict) {
  using Kind = SendOutcome::Kind;
  // Each row gives a server mode, a format, the verdict, part of its text and how many requests
  // reach the server.
  const struct {
    const char* mode;
    FleetFormat format;
    Kind kind;
    const char* text; // a part of the outcome's text
    int requests;
  } cases[] = {
      {"ocs-account", FleetFormat::Ocs, Kind::Stored, "OCS: ACCOUNT_UPDATE", 1},
      {"html500", FleetFormat::Ocs, Kind::Refused, "the server refused the report (HTTP 500)", 1},
      {"garbage", FleetFormat::Ocs, Kind::Unreadable, "no zlib-compressed reply", 1},
      {"ocs-stop", FleetFormat::Ocs, Kind::Unreadable, "RESPONSE STOP", 1},
      {"glpi-ok", FleetFormat::Ocs, Kind::Unreadable, "no zlib-compressed reply", 1},
      {"glpi-error", FleetFormat::Glpi, Kind::Refused, "(HTTP 400): Invalid JSON: inventory refused", 1},
      {"glpi-odd", FleetFormat::Glpi, Kind::Unreadable, "no GLPI answer (HTTP 200): {\"answer\": 42}", 1},
      {"html500", FleetFormat::Glpi, Kind::Refused, "(HTTP 500)", 1},
      // A redirect is not followed: the POST is sent once, to the URL given.
      {"redirect", FleetFormat::Glpi, Kind::Refused, "(HTTP 302)", 1},
      {"huge", FleetFormat::Glpi, Kind::Unreadable, "the server's answer is longer than 64 MB", 1},
      {"close", FleetFormat::Ocs, Kind::Unreachable, "the server gave no HTTP answer (WinHTTP error 12152)",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Counted per row, because first marks only the start of the whole test. A difference of 1
    // shows that no answer, not even a 500, a 302 or a dropped connection, caused a second
    // request.
    const int before = Count();
    const SendOutcome outcome = SendReport(Server(c.mode, c.format), "<REQUEST/>");
    EXPECT_EQ(outcome.kind, c.kind) << outcome.text;
    EXPECT_NE(outcome.text.find(c.text), std::string::npos) << outcome.text;
    EXPECT_EQ(Count() - before, c.requests);
  }
}

TEST_F(Delivery, AServerThatNeverAnswersTimesOut) {
  FleetServer silent = Server("silent");
  // Overrides the 10 seconds set by ServerAt.
  silent.timeoutMilliseconds = 1500;
  const auto begin = std::chrono::steady_clock::now();
  const SendOutcome outcome = SendReport(silent, "<REQUEST/>");
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  EXPECT_EQ(outcome.kind, SendOutcome::Kind::Unreachable) << outcome.text;
  // Windows says ERROR_WINHTTP_TIMEOUT (12002); Wine 8 says WSAETIMEDOUT (10060).
  EXPECT_EQ(outcome.text.rfind("the server did not answer in time (", 0), 0u) << outcome.text;
  // The lower bound shows that the sender waited before giving up. Staying under 10 seconds shows
  // that the 1500 ms override, not the 10-second default, was used.
  EXPECT_GE(seconds, 1.0);
  EXPECT_LT(seconds, 10.0);
}

namespace {

// The HTTP status of a POST to the URL made with the certificate's checks turned off: what the
// host never does, here to show that the server itself answers.
DWORD PostIgnoringTheCertificate(const ServerUrl& url) {
  // Opens a session, a connection and a secure request without a proxy.
  HINTERNET session = WinHttpOpen(L"test", WINHTTP_ACCESS_TYPE_NO_PROXY, nullptr, nullptr, 0);
  HINTERNET connection = WinHttpConnect(session, url.host.c_str(), url.port, 0);
  HINTERNET request = WinHttpOpenRequest(connection, L"POST", url.path.c_str(), nullptr, nullptr, nullptr,
                                         WINHTTP_FLAG_SECURE);
  // Turns off four certificate checks: unknown issuer, wrong name, out-of-date and wrong usage.
  DWORD flags = SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_CN_INVALID |
                SECURITY_FLAG_IGNORE_CERT_DATE_INVALID | SECURITY_FLAG_IGNORE_CERT_WRONG_USAGE;
  DWORD status = 0, size = sizeof(status);
  // Any failing step, from setting the flags to reading the numeric status, makes the result 0.
  if (!WinHttpSetOption(request, WINHTTP_OPTION_SECURITY_FLAGS, &flags, sizeof(flags)) ||
      !WinHttpSendRequest(request, nullptr, 0, nullptr, 0, 0, 0) ||
      !WinHttpReceiveResponse(request, nullptr) ||
      !WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER, nullptr, &status,
                           &size, nullptr))
    status = 0;
  // Closes the request, then the connection, then the session: each child handle before its
  // parent.
  for (HINTERNET handle : {request, connection, session})
    WinHttpCloseHandle(handle);
  return status;
}

} // namespace

// The certificate is checked, and nothing turns the check off: a server whose certificate nobody
// trusts gets no report, although it answers a client that does not check.
TEST_F(Delivery, AnHttpsServerWithACertificateNobodyTrustsIsRefused) {
  const std::string tls = Environment("FLEET_TLS_SERVER"), tlsRecords = Environment("FLEET_TLS_RECORDS");
  // This is an ASSERT, not a skip: the script that sets the fixture's variables has to set these
  // as well.
  ASSERT_FALSE(tls.empty());
  const int before = CountIn(tlsRecords);
  const FleetServer untrusted = ServerAt(tls + "/glpi-ok/", FleetFormat::Glpi);
  const SendOutcome outcome = SendReport(untrusted, "{}");
  EXPECT_EQ(outcome.kind, SendOutcome::Kind::Unreachable) << outcome.text;
  // Windows names the certificate's fault (12175 and others); Wine 8 says 12157, the secure channel.
  EXPECT_TRUE(outcome.text.find("certificate") != std::string::npos ||
              outcome.text == "the secure connection to the server failed (WinHTTP error 12157)")
      << outcome.text;
  // No new record shows that the refused report never reached the server's handler.
  EXPECT_EQ(CountIn(tlsRecords), before);
  EXPECT_EQ(PostIgnoringTheCertificate(untrusted.url), 200u);
  // The POST that ignores the certificate adds one record and returns 200, so the refusal above
  // came from the certificate check, not from the server.
  EXPECT_EQ(CountIn(tlsRecords), before + 1);
}

TEST_F(Delivery, AServerThatIsDownCannotBeReached) {
  const SendOutcome outcome = SendReport(ServerAt(DeadServer(), FleetFormat::Ocs), "<REQUEST/>");
  EXPECT_EQ(outcome.kind, SendOutcome::Kind::Unreachable);
  // The whole text is compared, error number included.
  EXPECT_EQ(outcome.text, "the server cannot be reached (WinHTTP error 12029)");
}

namespace {

// A report body the stand-in's picky mode takes, or refuses when it holds "REFUSE".
std::string Report(const std::string& name) {
  // The trailing newline is part of the body, and tests compare the bodies they send byte for byte
  // against this.
  return "<REQUEST><DEVICEID>" + name + "</DEVICEID></REQUEST>\n";
}

std::vector<std::wstring> Kept(const Outbox& outbox, FleetFormat format = FleetFormat::Ocs) {
  return outbox.List(format).kept;
}

std::string KeptBody(const Outbox& outbox, const std::wstring& name) {
  std::unique_ptr<KeptReport> kept = outbox.Claim(name, FleetFormat::Ocs);
  // Claim returns null while another claim is held, which shows as "(claimed elsewhere)".
  return kept ? kept->Body() : "(claimed elsewhere)";
}

class OutboxDelivery : public Delivery {
protected:
  void SetUp() override {
    Delivery::SetUp();
    // The cancel state is process-wide, and a test sets it on purpose, so each test starts from a
    // cleared state.
    CancelState::Global().Reset();
  }
  // A collected run is passed as exit code, body and error text. A partial run gets "section
  // error\n", so tests can see that the collection's own text comes first in err.
  RunResult Deliver(const FleetServer& fleet, const std::string& body, int collectedExit = ExitSuccess) {
    return DeliverReports(fleet, outbox,
                          {collectedExit, body, collectedExit == ExitPartial ? "section error\n" : ""},
                          CancelState::Global());
  }
  std::vector<std::string> SentBodies() const {
    std::vector<std::string> bodies;
    for (const Recorded& request : Requests())
      bodies.push_back(request.Inflated());
    return bodies;
  }

  // folder is declared before outbox, and members are built in declaration order, so the folder
  // exists when Outbox takes its path.
  TestSupport::TempFolder folder{L"outbox"};
  Outbox outbox{folder.Path()};
};

} // namespace

TEST_F(OutboxDelivery, AFailedDeliveryKeepsTheReportAsItWasAndExitsWithFour) {
  const RunResult result = Deliver(ServerAt(DeadServer(), FleetFormat::Ocs), Report("NEW"));
  EXPECT_EQ(result.exitCode, ExitNotDelivered);
  // Delivery writes only to err; out stays empty.
  EXPECT_EQ(result.out, "");
  const std::vector<std::wstring> kept = Kept(outbox);
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(KeptBody(outbox, kept[0]), Report("NEW"));
  EXPECT_NE(result.err.find("inventory: error: the report was not delivered to " + DeadServer() +
                            ": the server cannot be reached (WinHTTP error 12029); it is kept in " +
                            ToUtf8(folder.Path()) + "\\" + ToUtf8(kept[0]) + "\n"),
            std::string::npos)
      << result.err;
  // Refused and unreadable answers keep the report too.
  for (const char* mode : {"html500", "garbage"}) {
    const RunResult refused = Deliver(Server(mode), Report(mode));
    EXPECT_EQ(refused.exitCode, ExitNotDelivered) << mode;
  }
  // Each of the two refused or unreadable deliveries keeps one more report: 1 + 2 = 3.
  EXPECT_EQ(Kept(outbox).size(), 3u);
}

TEST_F(OutboxDelivery, TheNextRunSendsTheKeptReportsOldestFirstThenTheNewOne) {
  outbox.Keep(FleetFormat::Ocs, Report("FIRST"));
  outbox.Keep(FleetFormat::Ocs, Report("SECOND"));
  const RunResult result = Deliver(Server("ocs-ok"), Report("NEW"), ExitPartial);
  // The collection's partial code is returned, not success, even though every report was
  // delivered.
  EXPECT_EQ(result.exitCode, ExitPartial) << result.err; // the collection's own code
  EXPECT_EQ(SentBodies(), (std::vector<std::string>{Report("FIRST"), Report("SECOND"), Report("NEW")}));
  EXPECT_TRUE(Kept(outbox).empty());
  // The collection's own error text comes before the delivery messages.
  EXPECT_EQ(result.err.rfind("section error\n", 0), 0u) << result.err;
  EXPECT_NE(result.err.find("inventory: sent the kept report " + ToUtf8(folder.Path()) + "\\report-"),
            std::string::npos)
      << result.err;
  EXPECT_NE(
      result.err.find("inventory: sent to " + server + "/ocs-ok/ocsinventory (OCS: NO_ACCOUNT_UPDATE)\n"),
      std::string::npos)
      << result.err;
}

TEST_F(OutboxDelivery, AKeptReportTheServerRefusesStaysAndTheOthersGoOn) {
  outbox.Keep(FleetFormat::Ocs, Report("REFUSE-ME"));
  outbox.Keep(FleetFormat::Ocs, Report("OLD"));
  const RunResult result = Deliver(Server("ocs-picky"), Report("NEW"));
  // The new report was sent, yet the exit code is 4, because one kept report was still not
  // delivered.
  EXPECT_EQ(result.exitCode, ExitNotDelivered) << result.err;
  EXPECT_EQ(SentBodies(), (std::vector<std::string>{Report("REFUSE-ME"), Report("OLD"), Report("NEW")}));
  const std::vector<std::wstring> kept = Kept(outbox);
  ASSERT_EQ(kept.size(), 1u);
  // Only the refused report remains; the older and the new ones were sent after it.
  EXPECT_EQ(KeptBody(outbox, kept[0]), Report("REFUSE-ME"));
  EXPECT_NE(
      result.err.find("was not delivered to " + server +
                      "/ocs-picky/ocsinventory: the server refused the report (HTTP 500); it stays in the "
                      "outbox\n"),
      std::string::npos)
      << result.err;
}

TEST_F(OutboxDelivery, AServerThatCannotBeReachedStopsTheRoundAndEverythingIsKept) {
  outbox.Keep(FleetFormat::Ocs, Report("ONE"));
  outbox.Keep(FleetFormat::Ocs, Report("TWO"));
  const RunResult result = Deliver(ServerAt(DeadServer(), FleetFormat::Ocs), Report("NEW"));
  EXPECT_EQ(result.exitCode, ExitNotDelivered);
  EXPECT_EQ(Kept(outbox).size(), 3u);
  // ONE fails, so the round stops before TWO ("1 more"), and NEW is kept as well: 3 in all.
  EXPECT_NE(result.err.find("1 more kept report(s) were not tried"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("the server cannot be reached; it is kept in"), std::string::npos) << result.err;
}

TEST_F(OutboxDelivery, AReportClaimedByAnotherRunIsNeitherSentNorRemoved) {
  outbox.Keep(FleetFormat::Ocs, Report("BUSY"));
  const std::wstring name = Kept(outbox).at(0);
  // Another run is sending it: it holds the claim.
  std::unique_ptr<KeptReport> other = outbox.Claim(name, FleetFormat::Ocs);
  ASSERT_TRUE(other);
  const RunResult result = Deliver(Server("ocs-ok"), Report("NEW"));
  // The claimed report is skipped without counting as a failure, so the run succeeds.
  EXPECT_EQ(result.exitCode, ExitSuccess) << result.err;
  EXPECT_EQ(SentBodies(), (std::vector<std::string>{Report("NEW")}));
  EXPECT_EQ(Kept(outbox), (std::vector<std::wstring>{name}));
  // The other run has it confirmed and removes it; then nothing is left to send.
  other->Remove();
  other.reset();
  EXPECT_TRUE(Kept(outbox).empty());
}

TEST_F(OutboxDelivery, OtherFormatsAndForeignFilesAreLeftAloneAndNamed) {
  outbox.Keep(FleetFormat::Glpi, "{\"kept\": true}");
  folder.AddFile(L"notes.txt", "mine");
  // The name looks like an unfinished OCS report, so it is reported as never finished rather than
  // as foreign.
  folder.AddFile(L"report-0000000000000001-00000002.ocs.partial", "<REQ");
  const RunResult result = Deliver(Server("ocs-ok"), Report("NEW"));
  EXPECT_EQ(result.exitCode, ExitSuccess) << result.err;
  EXPECT_EQ(SentBodies(), (std::vector<std::string>{Report("NEW")}));
  EXPECT_EQ(Kept(outbox, FleetFormat::Glpi).size(), 1u);
  EXPECT_NE(result.err.find("keeps 1 GLPI report(s) for a run that sends GLPI"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("not reports of ours; they are left alone: notes.txt"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("never finished (a run stopped while writing them); they are not sent: "
                            "report-0000000000000001-00000002.ocs.partial"),
            std::string::npos)
      << result.err;
  // The foreign file is still in place.
  EXPECT_EQ(GetFileAttributesW(folder.PathOf(L"notes.txt").c_str()) != INVALID_FILE_ATTRIBUTES, true);
}

TEST_F(OutboxDelivery, AReportThatCannotBeKeptIsAnErrorNeverASuccess) {
  // The outbox's place is taken by a file: nothing can be kept there.
  const std::wstring blocked = folder.AddFile(L"blocked", "a file");
  // Nothing can be made under a path whose parent is a file.
  const Outbox nowhere(blocked + L"\\Outbox");
  const RunResult result = DeliverReports(ServerAt(DeadServer(), FleetFormat::Ocs), nowhere,
                                          {ExitSuccess, Report("NEW"), ""}, CancelState::Global());
  // A report that could not be kept ends in failure, which is worse than "not delivered".
  EXPECT_EQ(result.exitCode, ExitFailure);
  EXPECT_NE(result.err.find("the server cannot be reached (WinHTTP error 12029), and it could not be kept: "
                            "the outbox " +
                            ToUtf8(blocked) + "\\Outbox cannot be made"),
            std::string::npos)
      << result.err;
}

TEST_F(OutboxDelivery, AFullDiskKeepsNothingAndIsAnError) {
  const std::string full = Environment("FLEET_FULL_FOLDER");
  if (full.empty())
    GTEST_SKIP() << "no full disk here: delivery.sh mounts one when it may";
  const Outbox onFullDisk(FromUtf8(full));
  const RunResult result =
      DeliverReports(ServerAt(DeadServer(), FleetFormat::Ocs), onFullDisk,
                     {ExitSuccess, std::string(256 * 1024, 'x'), ""}, CancelState::Global());
  EXPECT_EQ(result.exitCode, ExitFailure);
  EXPECT_NE(result.err.find(", and it could not be kept: the report could not be written to "),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("(Windows error 112) (HRESULT 0x80070070)"), std::string::npos) << result.err;
  const Outbox::Listing listing = onFullDisk.List(FleetFormat::Ocs);
  EXPECT_TRUE(listing.kept.empty());
  EXPECT_TRUE(listing.partial.empty()); // the half-written file was removed
}

TEST_F(OutboxDelivery, NothingIsSentForACollectionWithoutAReport) {
  outbox.Keep(FleetFormat::Ocs, Report("OLD"));
  // The casts give the braced list one element type. With no report to send, not even the older
  // kept report goes out, and the collection's code passes through.
  for (int collected : {static_cast<int>(ExitCancelled), static_cast<int>(ExitFailure)}) {
    const RunResult result = Deliver(Server("ocs-ok"), std::string(), collected);
    EXPECT_EQ(result.exitCode, collected);
  }
  EXPECT_TRUE(Requests().empty());
  EXPECT_EQ(Kept(outbox).size(), 1u);
}

TEST_F(OutboxDelivery, CtrlCBeforeSendingKeepsTheReport) {
  // The cancel state is set before anything is delivered.
  ASSERT_FALSE(CancelState::Global().Interrupt());
  const RunResult result = Deliver(Server("ocs-ok"), Report("NEW"));
  // Reset right away so that the process-wide state is clear for whatever runs next.
  CancelState::Global().Reset();
  EXPECT_EQ(result.exitCode, ExitCancelled);
  EXPECT_TRUE(Requests().empty());
  // Cancelling before the send keeps the new report.
  EXPECT_EQ(Kept(outbox).size(), 1u);
  EXPECT_NE(result.err.find("cancelled by Ctrl+C while sending"), std::string::npos) << result.err;
}

// The real OCS server of tests/fleet/ocs-server.sh (run by ocs-delivery.sh, which names it in
// OCS_URL, the inventory to send in OCS_SAMPLE and the device id to give it in OCS_DEVICEID, and
// afterwards checks the server's database for the computer).
TEST(RealOcs, TheServerStoresReportsSentThroughTheTransportAndTheOutbox) {
  const std::string url = Environment("OCS_URL"), sample = Environment("OCS_SAMPLE"),
                    deviceId = Environment("OCS_DEVICEID");
  // Each of the three variables is needed, so if any is missing the test is skipped.
  if (url.empty() || sample.empty() || deviceId.empty())
    GTEST_SKIP() << "OCS_URL, OCS_SAMPLE and OCS_DEVICEID are not set: run tests/host/ocs-delivery.sh";
  std::string body = ReadFile(sample);
  const std::size_t begin = body.find("<DEVICEID>"), end = body.find("</DEVICEID>");
  ASSERT_NE(begin, std::string::npos);
  ASSERT_NE(end, std::string::npos);
  // Adding 10 skips the ten characters of "<DEVICEID>". For "<DEVICEID>X</DEVICEID>", begin is 0
  // and end is 11, so 1 character at position 10 is replaced.
  body.replace(begin + 10, end - begin - 10, deviceId);
  FleetServer ocs;
  std::string problem;
  ASSERT_TRUE(ParseServerUrl(FromUtf8(url), ocs.url, problem)) << problem;
  ocs.format = FleetFormat::Ocs;
  // This uses the shipped user agent, not the test one, and sets no timeout.
  ocs.userAgent = FleetUserAgent();

  // A new computer, then the same one again.
  const SendOutcome first = SendReport(ocs, body);
  EXPECT_EQ(first.kind, SendOutcome::Kind::Stored) << first.text;
  EXPECT_EQ(first.text, "OCS: NO_ACCOUNT_UPDATE");
  const SendOutcome again = SendReport(ocs, body);
  EXPECT_EQ(again.kind, SendOutcome::Kind::Stored) << again.text;
  EXPECT_EQ(again.text, "OCS: ACCOUNT_UPDATE");

  // A kept report and a new one, through the outbox; a refused one (a device id of the wrong
  // shape answers 400) stays.
  TestSupport::TempFolder folder(L"ocs-outbox");
  const Outbox outbox(folder.Path());
  std::string refused = body;
  // The text before begin is unchanged, so begin + 10 still points at the device id written above,
  // and deviceId.size() characters cover all of it.
  refused.replace(begin + 10, deviceId.size(), "NO-DATE");
  outbox.Keep(FleetFormat::Ocs, refused);
  outbox.Keep(FleetFormat::Ocs, body);
  // This test does not use the OutboxDelivery fixture, so it clears the cancel state itself.
  CancelState::Global().Reset();
  const RunResult result = DeliverReports(ocs, outbox, {ExitSuccess, body, ""}, CancelState::Global());
  // The new report and the older good copy go through, but the refused copy keeps the exit code at
  // 4.
  EXPECT_EQ(result.exitCode, ExitNotDelivered) << result.err;
  EXPECT_NE(result.err.find("the server refused the report (HTTP 400); it stays in the outbox"),
            std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("inventory: sent to " + url + " (OCS: ACCOUNT_UPDATE)\n"), std::string::npos)
      << result.err;
  const std::vector<std::wstring> kept = outbox.List(FleetFormat::Ocs).kept;
  ASSERT_EQ(kept.size(), 1u);
  std::unique_ptr<KeptReport> left = outbox.Claim(kept[0], FleetFormat::Ocs);
  ASSERT_TRUE(left);
  // The one report left is exactly the refused body.
  EXPECT_EQ(left->Body(), refused);
}
