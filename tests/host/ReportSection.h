#pragma once
// One section of a readable report, for the tests of the reports.

#include <string>

namespace HostTests {

// The lines of the report from the line that equals the heading up to the next empty line, or a
// text that says there is no such section.
inline std::string ReportSection(const std::string& report, const std::string& heading) {
  const std::string text = "\n" + report;
  const size_t start = text.find("\n" + heading + "\n");
  if (start == std::string::npos)
    return "(no section " + heading + ")";
  const size_t end = text.find("\n\n", start + 1);
  return text.substr(start + 1, end == std::string::npos ? std::string::npos : end - start);
}

} // namespace HostTests
