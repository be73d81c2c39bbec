#pragma once
// zlib's format (RFC 1950) through the zlib library linked into the host: the bodies sent are
// compressed with compress(), and the OCS server's answers inflated with a bound.

#include <cstddef>
#include <string>

// compress() of the bytes. Throws std::bad_alloc when zlib has no memory.
std::string ZlibCompress(const std::string& bytes);

// Inflates one zlib stream that is the whole of the bytes. False, with inflated cleared, when the
// bytes are no zlib data, are cut short, go on after the stream's end, or would inflate to more
// than maxSize bytes (the inflating stops there: a small crafted stream never takes more memory).
bool ZlibInflate(const std::string& bytes, std::size_t maxSize, std::string& inflated);
