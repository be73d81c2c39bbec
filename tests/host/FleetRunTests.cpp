// Where the report goes: the command line and the machine's policy, the command line winning.
#include "host/program/FleetRun.h"
#include "native/text/Utf8.h"

#include <gtest/gtest.h>

namespace {

// Parses a URL for the tables below; a parse failure fails the running test with the parser's
// problem text, but the default-built url is still returned, so the case keeps running and reports
// its own mismatches too.
ServerUrl Url(const wchar_t* text) {
  ServerUrl url;
  std::string problem;
  EXPECT_TRUE(ParseServerUrl(text, url, problem)) << problem;
  return url;
}

// formatGiven marks whether the format came from the command line. A null server leaves
// serverGiven false, and an empty outbox means no outbox was given, so PlanReport has to fall back
// to the policy.
HostOptions Options(ReportFormat format, bool formatGiven, const wchar_t* server = nullptr,
                    const wchar_t* outbox = L"") {
  HostOptions options;
  options.format = format;
  options.formatGiven = formatGiven;
  if (server) {
    options.serverGiven = true;
    options.server = Url(server);
  }
  options.outboxFolder = outbox;
  return options;
}

// A null server or format leaves hasServer or hasFormat false, which lets the tests tell an absent
// policy value apart from a present one.
FleetPolicy Policy(const wchar_t* server, const FleetFormat* format, const wchar_t* outbox = L"") {
  FleetPolicy policy;
  if (server) {
    policy.hasServer = true;
    policy.server = Url(server);
  }
  if (format) {
    policy.hasFormat = true;
    policy.format = *format;
  }
  policy.outbox = outbox;
  return policy;
}

} // namespace

TEST(PlanReport, TheCommandLineWinsValueByValue) {
  const FleetFormat glpi = FleetFormat::Glpi, ocs = FleetFormat::Ocs;
  const wchar_t* const ocsUrl = L"http://ocs.example/ocsinventory";
  const wchar_t* const glpiUrl = L"https://glpi.example/";
  // Each row gives the inputs and the plan they must give; url and outbox are empty whenever
  // nothing is sent or no outbox is named.
  const struct {
    const char* what;
    HostOptions options;
    FleetPolicy policy;
    bool send;
    ReportFormat format;
    const wchar_t* url;
    const wchar_t* outbox;
  } cases[] = {
      {"nothing anywhere: text", Options(ReportFormat::Text, false), Policy(nullptr, nullptr), false,
       ReportFormat::Text, L"", L""},
      {"--json never sends", Options(ReportFormat::Json, true), Policy(ocsUrl, nullptr), false,
       ReportFormat::Json, L"", L""},
      {"--format text never sends", Options(ReportFormat::Text, true), Policy(ocsUrl, &ocs), false,
       ReportFormat::Text, L"", L""},
      {"--format ocs without a server prints", Options(ReportFormat::Ocs, true), Policy(nullptr, &glpi),
       false, ReportFormat::Ocs, L"", L""},
      {"the policy's server and the URL's format", Options(ReportFormat::Text, false),
       Policy(ocsUrl, nullptr, L"D:\\Box"), true, ReportFormat::Ocs, ocsUrl, L"D:\\Box"},
      {"the policy's server and format", Options(ReportFormat::Text, false), Policy(ocsUrl, &glpi), true,
       ReportFormat::Glpi, ocsUrl, L""},
      {"--format beats the policy's format", Options(ReportFormat::Ocs, true), Policy(glpiUrl, &glpi), true,
       ReportFormat::Ocs, glpiUrl, L""},
      {"--server beats the policy's, whose format goes with it", Options(ReportFormat::Text, false, glpiUrl),
       Policy(ocsUrl, &ocs), true, ReportFormat::Glpi, glpiUrl, L""},
      {"--server with the URL's format", Options(ReportFormat::Text, false, ocsUrl), Policy(nullptr, nullptr),
       true, ReportFormat::Ocs, ocsUrl, L""},
      {"--outbox beats the policy's", Options(ReportFormat::Text, false, ocsUrl, L"E:\\Mine"),
       Policy(nullptr, nullptr, L"D:\\Box"), true, ReportFormat::Ocs, ocsUrl, L"E:\\Mine"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The row's text from SCOPED_TRACE labels any failure in this loop, so a wrong case is named
    // in the output.
    const ReportPlan plan = PlanReport(c.options, c.policy);
    EXPECT_EQ(plan.send, c.send);
    EXPECT_EQ(plan.format, c.format);
    EXPECT_EQ(plan.server.url.text, c.url);
    EXPECT_EQ(plan.outboxFolder, c.outbox);
    // When sending, the server's own format must agree with the plan's. In the row where --server
    // beats the policy, the glpi URL brings Glpi even though the policy says Ocs.
    if (plan.send) {
      EXPECT_EQ(FromFleetFormat(plan.server.format), c.format);
    }
  }
}

// With the seconds left unset, the plan holds 60000 ms. 0.0001 s rounds up to 1 ms instead of 0,
// 2.5 s gives 2500, and 1e12 s is capped at 86400000 ms, one day.
TEST(PlanReport, TheSendTimeoutComesInMilliseconds) {
  HostOptions options = Options(ReportFormat::Text, false, L"http://server/ocsinventory");
  EXPECT_EQ(PlanReport(options, FleetPolicy()).server.timeoutMilliseconds, 60000u);
  options.sendTimeoutSeconds = 0.0001;
  EXPECT_EQ(PlanReport(options, FleetPolicy()).server.timeoutMilliseconds, 1u);
  options.sendTimeoutSeconds = 2.5;
  EXPECT_EQ(PlanReport(options, FleetPolicy()).server.timeoutMilliseconds, 2500u);
  options.sendTimeoutSeconds = 1e12;
  EXPECT_EQ(PlanReport(options, FleetPolicy()).server.timeoutMilliseconds, 86400000u);
}

// OCS keeps 50 characters of it, and takes one holding "local" as a sign to use another database.
TEST(PlanReport, TheUserAgentNamesTheProgramAndItsVersion) {
  // The expected text is the fixed prefix with INVENTORY_VERSION joined at compile time; the
  // checks keep the real agent within 50 bytes and free of "local".
  const std::string agent = ToUtf8(FleetUserAgent());
  EXPECT_EQ(agent, "DataProvider-Inventory_v" INVENTORY_VERSION);
  EXPECT_LE(agent.size(), 50u);
  EXPECT_EQ(agent.find("local"), std::string::npos);
}
