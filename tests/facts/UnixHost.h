#pragma once
// The Linux host under Wine, read through the Z: drive (a link to /): the files of /proc, /sys and
// /etc that say what the host is, for tests that compare the platform's answers with the host's.

#include <string>
#include <vector>

namespace FactsTests {

// The whole text of a Unix file (procfs files have no size, so it is read to its end); empty text
// when it cannot be read.
std::string UnixFileText(const std::string& unixPath);
// The file's first line without its line end.
std::string UnixFileLine(const std::string& unixPath);
// The names in a Unix folder, "." and ".." left out.
std::vector<std::string> UnixFolderNames(const std::string& unixPath);
// The lines of a text, without their line ends.
std::vector<std::string> Lines(const std::string& text);

} // namespace FactsTests
