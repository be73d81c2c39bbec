// The delivery room's pure parts, as tables: server URLs, the servers' answers, zlib, the outbox's
// names and the shapes of the machine's ids.
#include "host/delivery/DeviceIdText.h"
#include "host/delivery/OutboxName.h"
#include "host/delivery/ServerAnswer.h"
#include "host/delivery/ServerUrl.h"
#include "host/delivery/Zlib.h"

#include <gtest/gtest.h>

#include <string>

TEST(ServerUrl, HttpAndHttpsUrlsWithAHostAreTaken) {
  const struct {
    const wchar_t* text;
    bool secure;
    const wchar_t* host;
    unsigned short port;
    const wchar_t* path;
  } cases[] = {
      {L"http://127.0.0.1:8080/ocsinventory", false, L"127.0.0.1", 8080, L"/ocsinventory"},
      {L"https://glpi.example.com/", true, L"glpi.example.com", 443, L"/"},
      {L"https://glpi.example.com", true, L"glpi.example.com", 443, L"/"},
      {L"HTTP://Inventory.Example.com/ocsinventory/", false, L"Inventory.Example.com", 80, L"/ocsinventory/"},
      {L"http://server/front/inventory.php?x=1", false, L"server", 80, L"/front/inventory.php?x=1"},
      {L"http://my_host-1.local:65535/a", false, L"my_host-1.local", 65535, L"/a"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)));
    ServerUrl url;
    std::string problem;
    ASSERT_TRUE(ParseServerUrl(c.text, url, problem)) << problem;
    EXPECT_EQ(url.text, c.text);
    EXPECT_EQ(url.secure, c.secure);
    EXPECT_EQ(url.host, c.host);
    EXPECT_EQ(url.port, c.port);
    EXPECT_EQ(url.path, c.path);
  }
}

TEST(ServerUrl, MalformedUrlsAreRefusedWithTheirReason) {
  const struct {
    std::wstring text;
    const char* problem;
  } cases[] = {
      {L"", "no URL"},
      {L"ftp://server/ocsinventory", "the scheme is not http or https"},
      {L"file:///C:/x", "the scheme is not http or https"},
      {L"server/ocsinventory", ""},
      {L"http://", ""},
      {L"http:///ocsinventory", "it names no host"},
      {L"http://user:secret@server/ocsinventory", "it holds a user name or password"},
      {L"http://user@server/ocsinventory", "it holds a user name or password"},
      {L"http://server/ocs inventory", "it holds white space or control characters"},
      {L"http://server/ocs\tinventory", "it holds white space or control characters"},
      {L"http://server/\x7Fx", "it holds white space or control characters"},
      {L"http://server/page#part", "it holds a fragment (#)"},
      {L"http://ser%76er/", "the host is no host name or address"},
      {L"http://server:0/", ""},
      {L"http://server:99999/", ""},
      {L"http://server/" + std::wstring(2048, L'a'), "it is longer than 2048 characters"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text.begin(), c.text.end()).substr(0, 60));
    ServerUrl url;
    std::string problem;
    EXPECT_FALSE(ParseServerUrl(c.text, url, problem));
    EXPECT_FALSE(problem.empty());
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_TRUE(url.host.empty());
  }
}

TEST(ServerUrl, ThePartsAreCheckedWithoutThePlatform) {
  UrlParts parts;
  parts.scheme = L"https";
  parts.host = L"server";
  parts.port = 443;
  EXPECT_EQ(CheckUrlParts(L"https://server", parts), "");
  parts.port = 0;
  EXPECT_EQ(CheckUrlParts(L"https://server:0", parts), "the port is not between 1 and 65535");
  parts.port = 70000;
  EXPECT_EQ(CheckUrlParts(L"https://server:70000", parts), "the port is not between 1 and 65535");
  parts.port = 443;
  parts.host = L"[::1]";
  EXPECT_EQ(CheckUrlParts(L"https://[::1]", parts), "");
  parts.host = L"ser\x00e9ver";
  EXPECT_EQ(CheckUrlParts(L"https://ser\x00e9ver", parts), "the host is no host name or address");
}

TEST(ServerUrl, TheTextIsSplitIntoItsParts) {
  const struct {
    const wchar_t* text;
    const wchar_t* scheme;
    const wchar_t* host;
    unsigned port;
    bool hasUserName, hasPassword;
    const wchar_t* path;
    const wchar_t* extra;
  } cases[] = {
      {L"http://server", L"http", L"server", 80, false, false, L"", L""},
      {L"HTTPS://server/a/b?c=d#e", L"HTTPS", L"server", 443, false, false, L"/a/b", L"?c=d#e"},
      {L"http://server?x=/y", L"http", L"server", 80, false, false, L"", L"?x=/y"},
      {L"http://server#x", L"http", L"server", 80, false, false, L"", L"#x"},
      {L"ftp://server:21/x", L"ftp", L"server", 21, false, false, L"/x", L""},
      {L"gopher://server/", L"gopher", L"server", 0, false, false, L"/", L""},
      {L"http://[::1]:8080/", L"http", L"[::1]", 8080, false, false, L"/", L""},
      {L"http://[::1]", L"http", L"[::1]", 80, false, false, L"", L""},
      {L"http://server:0080/", L"http", L"server", 80, false, false, L"/", L""},
      {L"http://server:4294967377/", L"http", L"server", 65536, false, false, L"/", L""},
      {L"http://user:secret@server/", L"http", L"server", 80, true, true, L"/", L""},
      {L"http://user:@server/", L"http", L"server", 80, true, false, L"/", L""},
      {L"http://@server/", L"http", L"server", 80, true, false, L"/", L""},
      {L"http://a@b@server/", L"http", L"server", 80, true, false, L"/", L""},
      {L"http:///x", L"http", L"", 80, false, false, L"/x", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text, c.text + wcslen(c.text)));
    UrlParts parts;
    ASSERT_EQ(SplitUrl(c.text, parts), "");
    EXPECT_EQ(parts.scheme, c.scheme);
    EXPECT_EQ(parts.host, c.host);
    EXPECT_EQ(parts.port, c.port);
    EXPECT_EQ(parts.hasUserName, c.hasUserName);
    EXPECT_EQ(parts.hasPassword, c.hasPassword);
    EXPECT_EQ(parts.path, c.path);
    EXPECT_EQ(parts.extra, c.extra);
  }
}

TEST(ServerUrl, ATextWithoutTheShapeOfAUrlIsNotSplit) {
  const struct {
    const wchar_t* text;
    const char* problem;
  } cases[] = {
      {L"server/ocsinventory", "it is no URL (no scheme)"},
      {L"://server/", "it is no URL (no scheme)"},
      {L"mailto:someone", "it is no URL (no \"//\" after the scheme)"},
      {L"http:/server", "it is no URL (no \"//\" after the scheme)"},
      {L"http://[::1/", "it is no URL (an IPv6 address without \"]\")"},
      {L"http://[::1]x/", "it is no URL (text after the IPv6 address)"},
      {L"http://server:/", "it is no URL (the port is no number)"},
      {L"http://server:80a/", "it is no URL (the port is no number)"},
      {L"http://server:-1/", "it is no URL (the port is no number)"},
      {L"http://a:1:2/", "it is no URL (the port is no number)"},
  };
  for (const auto& c : cases) {
    UrlParts parts;
    parts.host = L"unchanged";
    EXPECT_EQ(SplitUrl(c.text, parts), c.problem) << std::string(c.text, c.text + wcslen(c.text));
    EXPECT_EQ(parts.host, L"unchanged");
  }
}

TEST(ServerUrl, OcsForAnOcsinventoryPathGlpiOtherwise) {
  const struct {
    const wchar_t* text;
    FleetFormat format;
  } cases[] = {
      {L"http://server/ocsinventory", FleetFormat::Ocs},
      {L"http://server/ocsinventory/", FleetFormat::Ocs},
      {L"https://server/OCSInventory", FleetFormat::Ocs},
      {L"http://server/ocs/ocsinventory?x=1", FleetFormat::Ocs},
      {L"http://server/", FleetFormat::Glpi},
      {L"http://server/front/inventory.php", FleetFormat::Glpi},
      {L"http://server/ocsinventory/x", FleetFormat::Glpi},
      {L"http://server/myocsinventory", FleetFormat::Glpi},
      {L"http://server/?/ocsinventory", FleetFormat::Glpi},
  };
  for (const auto& c : cases) {
    ServerUrl url;
    std::string problem;
    ASSERT_TRUE(ParseServerUrl(c.text, url, problem)) << problem;
    EXPECT_EQ(FormatForUrl(url), c.format) << std::string(c.text, c.text + wcslen(c.text));
  }
}

TEST(OcsReply, TheResponseIsFoundWhereverItStands) {
  const struct {
    const char* xml;
    const char* response;
  } cases[] = {
      {"<?xml version='1.0' encoding='UTF-8'?>\n<REPLY>\n  "
       "<RESPONSE>NO_ACCOUNT_UPDATE</RESPONSE>\n</REPLY>\n",
       "NO_ACCOUNT_UPDATE"},
      {"<REPLY><ACCOUNTINFO><KEYNAME>TAG</KEYNAME><KEYVALUE>NA</KEYVALUE></ACCOUNTINFO>"
       "<RESPONSE>ACCOUNT_UPDATE</RESPONSE></REPLY>",
       "ACCOUNT_UPDATE"},
      {"<REPLY><RESPONSE> "
       "ACCOUNT_UPDATE\n</RESPONSE><ACCOUNTINFO><KEYNAME>TAG</KEYNAME></ACCOUNTINFO></REPLY>",
       "ACCOUNT_UPDATE"},
      {"\xEF\xBB\xBF<?xml version=\"1.0\"?><!-- a comment --><REPLY "
       "a=\"x>y\"><OTHER/><RESPONSE>SEND</RESPONSE>"
       "</REPLY><!-- after -->\n",
       "SEND"},
      {"<!DOCTYPE REPLY><REPLY><RESPONSE>A<!-- c -->B</RESPONSE></REPLY>", "AB"},
      {"<REPLY><X><RESPONSE>NESTED</RESPONSE></X><RESPONSE>TOP</RESPONSE></REPLY>", "TOP"},
      // A CDATA section's text is the element's text; a comment is none of it.
      {"<REPLY><RESPONSE><![CDATA[ACCOUNT_UPDATE]]></RESPONSE></REPLY>", "ACCOUNT_UPDATE"},
      {"<REPLY><RESPONSE>ACCOUNT_<![CDATA[X]]>UPDATE</RESPONSE></REPLY>", "ACCOUNT_XUPDATE"},
      {"<REPLY><RESPONSE>ACCOUNT<!-- - -->_UPDATE</RESPONSE></REPLY>", "ACCOUNT_UPDATE"},
  };
  for (const auto& c : cases) {
    std::string response = "unchanged";
    EXPECT_TRUE(ParseOcsReply(c.xml, response)) << c.xml;
    EXPECT_EQ(response, c.response) << c.xml;
  }
}

TEST(OcsReply, AnythingElseIsNoReply) {
  const char* const cases[] = {
      "",
      "   ",
      "NO_ACCOUNT_UPDATE",
      "<html><body>500</body></html>",
      "<REPLY></REPLY>",
      "<REPLY/>",
      "<REPLY><RESPONSE/></REPLY>",
      "<REPLY><RESPONSE>A</RESPONSE><RESPONSE>B</RESPONSE></REPLY>",
      "<REPLY><RESPONSE><B>A</B></RESPONSE></REPLY>",
      "<REPLY><RESPONSE>A</REPLY></RESPONSE>",
      "<REPLY><RESPONSE>A</RESPONSE>",
      "<REPLY><RESPONSE>A</RESPONSE></REPLY>trailing",
      "<REPLY><RESPONSE>A</RESPONSE></REPLY><REPLY/>",
      "before<REPLY><RESPONSE>A</RESPONSE></REPLY>",
      "<REPLY><RESPONSE>A</RESPONSE></REPLY",
      "<REPLY><RESPONSE>A</RESPONSE></REPLY><!-- open",
      "<REPLY><RESPONSE>A</RESPONSE><X a=\"></REPLY>",
      "<REPLY><RESPONSE>A</RESPONSE></>",
      "<reply><response>A</response></reply>",
      "<REPLY><<RESPONSE>A</RESPONSE></REPLY>",
      "<?xml version='1.0'",
      // Declarations stand before the root only; CDATA inside it only.
      "<REPLY><RESPONSE>ACCOUNT_<!X>UPDATE</RESPONSE></REPLY>",
      "<REPLY><!DOCTYPE REPLY><RESPONSE>A</RESPONSE></REPLY>",
      "<REPLY><RESPONSE>A</RESPONSE></REPLY><!DOCTYPE REPLY>",
      "<![CDATA[ ]]><REPLY><RESPONSE>A</RESPONSE></REPLY>",
      "<REPLY><RESPONSE>A<![CDATA[B</RESPONSE></REPLY>",
  };
  for (const char* xml : cases) {
    std::string response = "unchanged";
    EXPECT_FALSE(ParseOcsReply(xml, response)) << xml;
    EXPECT_EQ(response, "unchanged") << xml;
  }
}

TEST(GlpiAnswer, OkErrorOrUnreadable) {
  using Status = GlpiAnswer::Status;
  const struct {
    const char* json;
    Status status;
    const char* message;
  } cases[] = {
      {R"({"status":"ok"})", Status::Ok, ""},
      {R"({"status": "ok", "expiration": 24, "tasks": {}})", Status::Ok, ""},
      {R"({"status":"error","message":"Invalid JSON"})", Status::Error, "Invalid JSON"},
      {R"({"status":"error"})", Status::Error, ""},
      {R"({"status":"error","message":42})", Status::Error, ""},
      {R"({"status":"pending"})", Status::Unreadable, ""},
      {R"({"status":"OK"})", Status::Unreadable, ""},
      {R"({"status":true})", Status::Unreadable, ""},
      {R"(["status","ok"])", Status::Unreadable, ""},
      {R"("ok")", Status::Unreadable, ""},
      {R"({"status":"ok")", Status::Unreadable, ""},
      {R"({"status":"ok"} trailing)", Status::Unreadable, ""},
      {"<html>500</html>", Status::Unreadable, ""},
      {"", Status::Unreadable, ""},
  };
  for (const auto& c : cases) {
    const GlpiAnswer answer = ParseGlpiAnswer(c.json);
    EXPECT_EQ(answer.status, c.status) << c.json;
    EXPECT_EQ(answer.message, c.message) << c.json;
  }
}

TEST(AnswerVerdict, TheStatusAndTheBodyTogether) {
  using Kind = AnswerVerdict::Kind;
  const std::string stored = ZlibCompress("<REPLY><RESPONSE>NO_ACCOUNT_UPDATE</RESPONSE></REPLY>");
  const std::string known = ZlibCompress("<REPLY><RESPONSE>ACCOUNT_UPDATE</RESPONSE></REPLY>");
  const std::string stop = ZlibCompress("<REPLY><RESPONSE>STOP</RESPONSE></REPLY>");
  const std::string html = "<html><body><h1>Internal Server Error</h1></body></html>";
  const struct {
    FleetFormat format;
    unsigned long status;
    std::string body;
    Kind kind;
    const char* text;
  } cases[] = {
      {FleetFormat::Ocs, 200, stored, Kind::Stored, "OCS: NO_ACCOUNT_UPDATE"},
      {FleetFormat::Ocs, 200, known, Kind::Stored, "OCS: ACCOUNT_UPDATE"},
      {FleetFormat::Ocs, 200, stop, Kind::Unreadable,
       "the server's reply does not say the report was stored (RESPONSE STOP)"},
      {FleetFormat::Ocs, 500, html, Kind::Refused, "the server refused the report (HTTP 500)"},
      {FleetFormat::Ocs, 400, stored, Kind::Refused, "the server refused the report (HTTP 400)"},
      {FleetFormat::Ocs, 201, stored, Kind::Refused, "the server refused the report (HTTP 201)"},
      {FleetFormat::Ocs, 200, html, Kind::Unreadable,
       "the server's answer is no zlib-compressed reply (HTTP 200, 56 bytes)"},
      {FleetFormat::Ocs, 200, ZlibCompress(html), Kind::Unreadable,
       "the server's answer is no OCS reply: <html><body><h1>Internal Server Error</h1></body></html>"},
      {FleetFormat::Glpi, 200, R"({"status":"ok"})", Kind::Stored, "GLPI: ok"},
      {FleetFormat::Glpi, 201, R"({"status":"ok"})", Kind::Stored, "GLPI: ok"},
      {FleetFormat::Glpi, 400, R"({"status":"error","message":"bad\ndata"})", Kind::Refused,
       "the server refused the report (HTTP 400): bad?data"},
      {FleetFormat::Glpi, 200, R"({"status":"error"})", Kind::Refused,
       "the server refused the report (HTTP 200): no message"},
      {FleetFormat::Glpi, 500, html, Kind::Refused, "the server refused the report (HTTP 500)"},
      {FleetFormat::Glpi, 302, R"({"status":"ok"})", Kind::Refused,
       "the server refused the report (HTTP 302)"},
      {FleetFormat::Glpi, 200, html, Kind::Unreadable,
       "the server's answer is no GLPI answer (HTTP 200): <html>"},
      {FleetFormat::Glpi, 200, stored, Kind::Unreadable,
       "the server's answer is no GLPI answer (HTTP 200): x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const AnswerVerdict verdict = JudgeAnswer(c.format, c.status, c.body);
    EXPECT_EQ(verdict.kind, c.kind);
    EXPECT_EQ(verdict.text.rfind(c.text, 0), 0u) << verdict.text;
  }
}

TEST(AnswerVerdict, QuotedServerTextStaysOnOneShortLine) {
  EXPECT_EQ(OneLine("a\r\nb\tc\x7F", 100), "a??b?c?");
  EXPECT_EQ(OneLine(std::string(300, 'x'), 10), std::string(10, 'x') + "...");
  // A cut never splits a character: "é" is two bytes.
  EXPECT_EQ(OneLine("abcd\xC3\xA9xyz", 5), "abcd...");
  EXPECT_EQ(OneLine("abcd\xC3\xA9xyz", 6), "abcd\xC3\xA9...");
  const AnswerVerdict verdict = JudgeAnswer(
      FleetFormat::Glpi, 400, R"({"status":"error","message":")" + std::string(1000, 'm') + "\"}");
  EXPECT_LT(verdict.text.size(), 300u);
}

TEST(Zlib, CompressIsRfc1950AndInflatesBack) {
  for (const std::string& text : {std::string(), std::string("<REQUEST/>"), std::string(100000, 'a'),
                                  std::string("\0\x01\xFF binary", 10)}) {
    const std::string compressed = ZlibCompress(text);
    ASSERT_GE(compressed.size(), 6u);
    EXPECT_EQ(static_cast<unsigned char>(compressed[0]) & 0x0F, 8) << "deflate";
    EXPECT_EQ(((static_cast<unsigned char>(compressed[0]) << 8) | static_cast<unsigned char>(compressed[1])) %
                  31,
              0);
    std::string inflated;
    EXPECT_TRUE(ZlibInflate(compressed, text.size(), inflated));
    EXPECT_EQ(inflated, text);
  }
}

TEST(Zlib, WhatIsNoWholeStreamWithinTheBoundIsRefused) {
  const std::string stream = ZlibCompress(std::string(5000, 'r'));
  const struct {
    std::string bytes;
    std::size_t bound;
    const char* what;
  } cases[] = {
      {stream, 4999, "one byte beyond the bound"},
      {ZlibCompress(std::string(50u << 20, '\0')), 1u << 20, "a bomb: 50 MB from a few KB"},
      {stream.substr(0, stream.size() - 1), 1u << 20, "cut short"},
      {stream.substr(0, 2), 1u << 20, "the header alone"},
      {stream + "x", 1u << 20, "bytes after the stream"},
      {stream + stream, 1u << 20, "two streams"},
      {"this is no zlib data", 1u << 20, "text"},
      {std::string(), 1u << 20, "nothing"},
      {std::string("\x1F\x8B\x08\x00", 4), 1u << 20, "gzip"},
  };
  for (const auto& c : cases) {
    std::string inflated = "unchanged";
    EXPECT_FALSE(ZlibInflate(c.bytes, c.bound, inflated)) << c.what;
    EXPECT_EQ(inflated, "") << c.what;
  }
}

TEST(OutboxName, NamesSortOldestFirstAndReadBack) {
  const OutboxName older{0x01DA000000000001ull, 0x1234, FleetFormat::Ocs};
  const OutboxName newer{0x01DA000000000010ull, 0x0001, FleetFormat::Glpi};
  EXPECT_EQ(OutboxFileName(older), L"report-01da000000000001-00001234.ocs");
  EXPECT_EQ(PartialFileName(newer), L"report-01da000000000010-00000001.glpi.partial");
  EXPECT_LT(OutboxFileName(older), OutboxFileName(newer));
  for (const OutboxName& name : {older, newer}) {
    OutboxName read;
    EXPECT_EQ(ReadOutboxFileName(OutboxFileName(name), read), OutboxEntry::Kept);
    EXPECT_EQ(read.stamp, name.stamp);
    EXPECT_EQ(read.process, name.process);
    EXPECT_EQ(read.format, name.format);
    EXPECT_EQ(ReadOutboxFileName(PartialFileName(name), read), OutboxEntry::Partial);
  }
}

TEST(OutboxName, NoOtherNameIsOurs) {
  const wchar_t* const cases[] = {
      L"",
      L"report-01da000000000001-00001234",
      L"report-01da000000000001-00001234.",
      L"report-01da000000000001-00001234.xml",
      L"report-01da000000000001-00001234.OCS",
      L"report-01DA000000000001-00001234.ocs",
      L"report-01da00000000001-00001234.ocs",
      L"report-01da000000000001-0001234.ocs",
      L"report-01da000000000001_00001234.ocs",
      L"report-01da00000000000g-00001234.ocs",
      L"Report-01da000000000001-00001234.ocs",
      L"report-01da000000000001-00001234.ocs.tmp",
      L"report-01da000000000001-00001234.ocs.partial.partial",
      L"x-report-01da000000000001-00001234.ocs",
      L"report-01da000000000001-00001234.ocs ",
      L"..\\report-01da000000000001-00001234.ocs",
      L".partial",
      L"notes.txt",
  };
  for (const wchar_t* text : cases) {
    OutboxName name;
    EXPECT_EQ(ReadOutboxFileName(text, name), OutboxEntry::Foreign) << std::string(text, text + wcslen(text));
  }
}

TEST(DeviceIdText, TheTimePartHasExactlyTheServersShape) {
  EXPECT_EQ(DeviceIdTimeText(2024, 5, 6, 7, 8, 9), L"2024-05-06-07-08-09");
  EXPECT_EQ(DeviceId(L"PC1", L"2024-05-06-07-08-09"), L"PC1-2024-05-06-07-08-09");
  for (const wchar_t* good : {L"2024-05-06-07-08-09", L"1999-12-31-23-59-59", L"2100-01-01-00-00-00"})
    EXPECT_TRUE(IsDeviceIdTime(good)) << good;
  for (const wchar_t* bad :
       {L"", L"2024-05-06-07-08", L"2024-05-06-07-08-09-", L"2024-05-06 07-08-09", L"2024-13-06-07-08-09",
        L"2024-00-06-07-08-09", L"2024-05-32-07-08-09", L"2024-05-00-07-08-09", L"2024-05-06-24-08-09",
        L"2024-05-06-07-60-09", L"2024-05-06-07-08-60", L"20x4-05-06-07-08-09", L"2024-5-06-07-08-09",
        L"2024/05/06/07/08/09", L"\x0662\x0660\x0662\x0664-05-06-07-08-09"})
    EXPECT_FALSE(IsDeviceIdTime(bad)) << std::wstring(bad).size();
}

TEST(DeviceIdText, AgentIdsAreLowerCaseUuids) {
  EXPECT_TRUE(IsAgentId(L"0d3e1a2b-4c5d-4e6f-8a9b-0c1d2e3f4a5b"));
  for (const wchar_t* bad :
       {L"", L"0D3E1A2B-4C5D-4E6F-8A9B-0C1D2E3F4A5B", L"{0d3e1a2b-4c5d-4e6f-8a9b-0c1d2e3f4a5b}",
        L"0d3e1a2b4c5d4e6f8a9b0c1d2e3f4a5b", L"0d3e1a2b-4c5d-4e6f-8a9b-0c1d2e3f4a5",
        L"0d3e1a2b-4c5d-4e6f-8a9b-0c1d2e3f4a5bc", L"0d3e1a2b-4c5d-4e6f-8a9b_0c1d2e3f4a5b",
        L"gd3e1a2b-4c5d-4e6f-8a9b-0c1d2e3f4a5b"})
    EXPECT_FALSE(IsAgentId(bad)) << std::wstring(bad).size();
}
