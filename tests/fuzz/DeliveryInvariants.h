#pragma once
// What must hold of the delivery room's parsers of outside bytes (host/delivery: the servers'
// answers, zlib, the outbox's names, the machine's ids, the server URL) whatever bytes they are
// given. Each check runs the parsers on one input and returns the problems it found, one line
// each, or an empty text. The fuzz targets (tests/fuzz/) stop on the first problem; HostUnitTests
// runs the checked-in corpus through them under Wine. Standard C++ and the delivery's headers only,
// so that both builds compile it.

#include <cstddef>
#include <cstdint>
#include <string>

namespace TestSupport {

// ocs-reply: the bytes as the body of a server's HTTP 200 (inflated within the bound, then
// judged), and as the document such a body inflates to (parsed, then compressed as the server
// sends it and judged). Stored exactly when the reply holds NO_ACCOUNT_UPDATE or ACCOUNT_UPDATE;
// any other HTTP status is a refusal; a verdict is one short line.
std::string OcsReplyInputProblems(const std::uint8_t* data, std::size_t size);

// glpi-answer: the bytes as a GLPI server's body, parsed and judged with statuses of every class,
// and quoted on one line (OneLine) at several lengths.
std::string GlpiAnswerInputProblems(const std::uint8_t* data, std::size_t size);

// zlib: the first two bytes are a bound (little-endian), the rest a body to inflate within it.
// Never more than the bound; a refusal leaves nothing; the bound is exact (the stream inflates
// within its inflated size and not within one byte less); what is inflated compresses and
// inflates back.
std::string ZlibInputProblems(const std::uint8_t* data, std::size_t size);

// outbox-name: the bytes as a file name found in the outbox (UTF-8; a byte that starts no UTF-8
// sequence stands for itself, as in Latin-1) and as a format name: a name read back makes the same
// text, a foreign one leaves the name as it was; the first bytes also make an outbox name whose
// file names must read back.
std::string OutboxNameInputProblems(const std::uint8_t* data, std::size_t size);

// device-id: the bytes as the time part of a device id and as an agent id read back from the
// registry: taken exactly when they have the shape, and a device id taken is
// "<name>-YYYY-MM-DD-HH-MM-SS"; the first bytes also make a time of fields.
std::string DeviceIdInputProblems(const std::uint8_t* data, std::size_t size);

// server-url: the bytes as a server URL's text. Taken or refused with a reason, never both nor
// neither; a URL taken holds no blank, fragment or user name, names a host and a port in range,
// and its parts rebuild a URL that is taken with the same parts.
std::string ServerUrlInputProblems(const std::uint8_t* data, std::size_t size);

} // namespace TestSupport
