// The compression stage fed one stream three ways: whole, in random pieces and one byte per
// receipt. The stream is built from the input in segments: plain bytes as they are, the
// server's offer, and text that the target compresses itself (ended, flushed only, damaged,
// or repeated to inflate far beyond its size) behind the start marker, so that the inflater
// is reached at once. The plain stream, the answers and the failure must not depend on the
// cuts, and no piece handed on may be longer than the stage's bound.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "deflate.h"
#include "net/mccp2_stream.h"

namespace {

const std::string kOffer = "\xff\xfb\x56";           // IAC WILL COMPRESS2
const std::string kStart = "\xff\xfa\x56\xff\xf0";  // IAC SB COMPRESS2 IAC SE
// What one input may inflate to in all, so that a run stays quick under the sanitizers.
constexpr std::size_t kMaxInflated = 1 << 20;

std::string Build(FuzzedDataProvider& in) {
  std::string stream;
  std::size_t inflated = 0;
  while (in.remaining_bytes() > 0) {
    const int kind = in.ConsumeIntegralInRange(0, 5);
    const std::string bytes = in.ConsumeBytesAsString(in.ConsumeIntegralInRange<std::size_t>(0, 512));
    switch (kind) {
      case 0: stream += bytes; break;
      case 1: stream += kOffer; break;
      case 2: stream += kStart + bw::testing::Deflate(bytes, true); break;
      case 3: stream += kStart + bw::testing::Deflate(bytes, false); break;
      case 4: {
        std::string packed = bw::testing::Deflate(bytes, true);
        const std::size_t at = in.ConsumeIntegral<std::size_t>() % packed.size();
        packed[at] = static_cast<char>(packed[at] ^ (1 + in.ConsumeIntegral<unsigned char>() % 255));
        stream += kStart + packed;
        break;
      }
      case 5: {
        if (bytes.empty()) break;
        std::string text;
        const std::size_t times = std::min<std::size_t>(in.ConsumeIntegralInRange(1, 4096),
                                                        (kMaxInflated - inflated) / bytes.size());
        for (std::size_t i = 0; i < times; ++i) text += bytes;
        inflated += text.size();
        stream += kStart + bw::testing::Deflate(text, true);
        break;
      }
    }
  }
  return stream;
}

struct Outcome {
  std::string plain;
  std::string answers;
  std::string failure;
};

void Check(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "mccp2: %s\n", what);
  std::abort();
}

template <typename Pieces>
Outcome Run(std::string_view stream, Pieces pieces) {
  bw::Mccp2Stream stage;
  stage.Reset(true);
  Outcome out;
  std::string piece;
  std::size_t pos = 0;
  while (pos < stream.size()) {
    const std::size_t n = std::min(pieces(), stream.size() - pos);
    stage.Take(stream.substr(pos, n));
    pos += n;
    while (stage.Next(&piece)) {
      Check(!piece.empty(), "an empty piece handed on");
      Check(piece.size() <= bw::Mccp2Stream::kMaxPiece, "a piece over the bound");
      out.plain += piece;
    }
    out.answers += stage.TakeAnswer();
  }
  out.failure = stage.failure();
  return out;
}

void Compare(const Outcome& whole, const Outcome& cut, const char* how) {
  if (whole.failure != cut.failure) {
    std::fprintf(stderr, "whole: \"%s\", cut: \"%s\"\n", whole.failure.c_str(), cut.failure.c_str());
    Check(false, how);
  }
  Check(whole.answers == cut.answers, how);
  Check(whole.plain == cut.plain, how);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the pieces; the rest builds the stream.
  std::uint32_t state = 0x9e3779b9u ^ (static_cast<std::uint32_t>(data[0]) << 8 | data[1]);
  FuzzedDataProvider in(data + 2, size - 2);
  const std::string stream = Build(in);
  const Outcome whole = Run(stream, [&stream] { return stream.size(); });
  const std::size_t largest = 1 + (data[0] % 64) * 8;
  Compare(whole, Run(stream, [&state, largest] {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return 1 + state % largest;
          }), "the stream differs when cut in random pieces");
  Compare(whole, Run(stream, [] { return std::size_t{1}; }), "the stream differs when cut into single bytes");
  return 0;
}
