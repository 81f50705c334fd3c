#pragma once

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace bw::testing {

// `text` as a zlib stream, as a server compresses what it sends. With `finish` false the
// stream is flushed but not ended: everything so far can be inflated and more may follow.
inline std::string Deflate(const std::string& text, bool finish = true) {
  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit");
  std::string out(deflateBound(&z, static_cast<uLong>(text.size())) + 16, '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  z.avail_in = static_cast<uInt>(text.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  const int result = deflate(&z, finish ? Z_FINISH : Z_SYNC_FLUSH);
  const bool done = finish ? result == Z_STREAM_END : result == Z_OK;
  out.resize(out.size() - z.avail_out);
  deflateEnd(&z);
  if (!done) throw std::runtime_error("deflate");
  return out;
}

}  // namespace bw::testing
