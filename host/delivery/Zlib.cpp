/*
 * Wraps zlib's one-shot compress() and a chunked inflate loop with an output bound. InflateStream
 * pairs inflateInit with inflateEnd, so each return or throw out of ZlibInflate frees the stream.
 */
#include "host/delivery/Zlib.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <new>

std::string ZlibCompress(const std::string& bytes) {
  // zlib takes lengths as uLong; an input too large to describe is reported like a failed
  // allocation.
  if (bytes.size() > std::numeric_limits<uLong>::max())
    throw std::bad_alloc();
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string compressed(size, '\0');
  const int result = compress(reinterpret_cast<Bytef*>(&compressed[0]), &size,
                              reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()));
  // compressBound is enough by zlib's definition: the one failure left is memory.
  if (result != Z_OK)
    throw std::bad_alloc();
  // Shrinks the compressBound-sized buffer to the bytes compress() actually wrote.
  compressed.resize(size);
  return compressed;
}

namespace {

// Owns one inflate stream.
class InflateStream {
public:
  // The stream is zeroed first, so zlib uses its default allocators; a failed init leaves ready
  // false, and the destructor then skips inflateEnd.
  InflateStream() { ready = inflateInit(&stream) == Z_OK; }
  ~InflateStream() {
    if (ready)
      inflateEnd(&stream);
  }
  InflateStream(const InflateStream&) = delete;
  InflateStream& operator=(const InflateStream&) = delete;

  bool ready = false;
  z_stream stream = {};
};

} // namespace

bool ZlibInflate(const std::string& bytes, std::size_t maxSize, std::string& inflated) {
  inflated.clear();
  // avail_in is a uInt, so the whole input must fit in one assignment.
  if (bytes.size() > std::numeric_limits<uInt>::max())
    return false;
  InflateStream owner;
  if (!owner.ready)
    throw std::bad_alloc();
  z_stream& stream = owner.stream;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  constexpr std::size_t chunk = 16384;
  // Output is produced chunk by chunk, so memory grows only with output that was accepted.
  char buffer[chunk];
  for (;;) {
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = chunk;
    const int result = inflate(&stream, Z_NO_FLUSH);
    const std::size_t produced = chunk - stream.avail_out;
    // inflated.size() never exceeds maxSize, so this cannot underflow: with maxSize 10, 8 bytes
    // kept and 3 produced, 3 > 2 fails.
    if (produced > maxSize - inflated.size()) {
      inflated.clear();
      return false;
    }
    inflated.append(buffer, produced);
    if (result == Z_STREAM_END) {
      // The stream must be all there is.
      if (stream.avail_in == 0)
        return true;
      // Bytes left after the stream's end make the data invalid.
      break;
    }
    if (result == Z_MEM_ERROR)
      throw std::bad_alloc();
    // Bad data, or no progress with input left: the stream is broken or cut short.
    if (result != Z_OK || (produced == 0 && stream.avail_in == 0))
      break;
  }
  inflated.clear();
  return false;
}
