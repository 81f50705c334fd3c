#include "net/mccp2_stream.h"

#include <gtest/gtest.h>

#include "deflate.h"

#include <string>
#include <vector>

namespace bw {
namespace {

using testing::Deflate;

const std::string kIac = "\xFF";
const std::string kWill86 = "\xFF\xFB\x56";
const std::string kDo86 = "\xFF\xFD\x56";
const std::string kStart = "\xFF\xFA\x56\xFF\xF0";  // IAC SB COMPRESS2 IAC SE

struct Outcome {
  std::string plain;
  std::string answers;
  std::string failure;
  std::size_t largestPiece = 0;
};

// Feeds `stream` cut at the given positions, one receipt per part.
Outcome Feed(Mccp2Stream& stage, const std::string& stream, const std::vector<std::size_t>& cuts) {
  Outcome run;
  std::size_t from = 0;
  std::vector<std::size_t> ends = cuts;
  ends.push_back(stream.size());
  for (std::size_t to : ends) {
    stage.Take(std::string_view(stream).substr(from, to - from));
    from = to;
    for (std::string piece; stage.Next(&piece);) {
      run.plain += piece;
      run.largestPiece = std::max(run.largestPiece, piece.size());
    }
    run.answers += stage.TakeAnswer();
  }
  run.failure = stage.failure();
  return run;
}

Outcome FeedOnce(const std::string& stream, const std::vector<std::size_t>& cuts) {
  Mccp2Stream stage;
  stage.Reset(true);
  return Feed(stage, stream, cuts);
}

// The offer, the start marker and the first compressed bytes cut at every point, and the
// whole stream fed a byte at a time: the plain stream is always the same, the offer is
// answered once, and the text after the end of compression comes through plain.
TEST(Mccp2StreamTest, EveryCutGivesTheSamePlainStream) {
  const std::string inflated = "Welcome\r\n\x1b[1;31mred\x1b[0m " + kIac + kIac + " and an escaped IAC\r\n";
  const std::string head = "hello " + kWill86 + "x" + kStart;
  const std::string stream = head + Deflate(inflated) + "plain again\r\n";
  const std::string expected = head + inflated + "plain again\r\n";

  for (std::size_t cut = 0; cut <= head.size() + 8; ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    const Outcome run = FeedOnce(stream, {cut});
    EXPECT_EQ(run.plain, expected);
    EXPECT_EQ(run.answers, kDo86);
    EXPECT_EQ(run.failure, "");
  }
  std::vector<std::size_t> everyByte;
  for (std::size_t i = 1; i < stream.size(); ++i) everyByte.push_back(i);
  const Outcome bytewise = FeedOnce(stream, everyByte);
  EXPECT_EQ(bytewise.plain, expected);
  EXPECT_EQ(bytewise.answers, kDo86);
}

// Byte sequences that look like the offer or the start marker but are not: the stream passes
// through as it came, unanswered and uncompressed, however it is cut.
TEST(Mccp2StreamTest, LookalikesStartNothing) {
  struct Case {
    const char* name;
    std::string stream;
  };
  const std::vector<Case> cases = {
      {"escaped IAC before SB 86 IAC SE", "a" + kIac + kIac + "\xFA\x56\xFF\xF0" + "b"},
      {"escaped IAC before WILL 86", "a" + kIac + kIac + "\xFB\x56" + "b"},
      {"subnegotiation 86 with a payload", "a\xFF\xFA\x56zz\xFF\xF0" "b"},
      {"86 IAC SE inside another subnegotiation", "a\xFF\xFA\x1F\x56\xFF\xF0" "b"},
      {"escaped IAC SB 86 inside another subnegotiation", "a\xFF\xFA\x1F\xFF\xFF\xFA\x56\xFF\xF0" "b"},
      {"DO 86 and WONT 86", "a\xFF\xFD\x56\xFF\xFC\x56" "b"},
      // The client never said DO COMPRESS2 to these: the marker starts nothing.
      {"start without an offer", "a" + kStart + "not compressed"},
      {"start after DO 86", "a" + kDo86 + kStart + "not compressed"},
  };
  for (const Case& c : cases) {
    for (std::size_t cut = 0; cut <= c.stream.size(); ++cut) {
      SCOPED_TRACE(std::string(c.name) + ", cut at " + std::to_string(cut));
      Mccp2Stream stage;
      stage.Reset(true);
      const Outcome run = Feed(stage, c.stream, {cut});
      EXPECT_EQ(run.plain, c.stream);
      EXPECT_EQ(run.answers, "");
      EXPECT_FALSE(stage.inflating());
    }
  }
}

// An offer taken back by WONT COMPRESS2 leaves the next start marker without agreement.
TEST(Mccp2StreamTest, StartAfterTheOfferIsWithdrawnStartsNothing) {
  const std::string stream = kWill86 + "\xFF\xFC\x56" + kStart + "plain";
  for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    Mccp2Stream stage;
    stage.Reset(true);
    const Outcome run = Feed(stage, stream, {cut});
    EXPECT_EQ(run.plain, stream);
    EXPECT_FALSE(stage.inflating());
  }
}

// A repeated offer is answered once per connection; a new connection answers again.
TEST(Mccp2StreamTest, OfferAnsweredOncePerConnection) {
  Mccp2Stream stage;
  stage.Reset(true);
  EXPECT_EQ(Feed(stage, kWill86 + "a" + kWill86, {}).answers, kDo86);
  stage.Reset(true);
  EXPECT_EQ(Feed(stage, kWill86, {}).answers, kDo86);
}

// A server may end compression and start it again later.
TEST(Mccp2StreamTest, SecondCompressedStreamAfterTheFirstEnds) {
  const std::string stream = kWill86 + kStart + Deflate("one\r\n") + "between" + kStart + Deflate("two\r\n") + "after";
  const Outcome run = FeedOnce(stream, {});
  EXPECT_EQ(run.plain, kWill86 + kStart + "one\r\nbetween" + kStart + "two\r\nafter");
  EXPECT_EQ(run.failure, "");
}

// A small receipt that inflates to a great deal comes out in bounded pieces.
TEST(Mccp2StreamTest, LargeInflationComesInBoundedPieces) {
  const std::string text(5 * Mccp2Stream::kMaxPiece + 17, 'z');
  const Outcome run = FeedOnce(kWill86 + kStart + Deflate(text), {});
  EXPECT_EQ(run.plain, kWill86 + kStart + text);
  EXPECT_LE(run.largestPiece, Mccp2Stream::kMaxPiece);
}

// A new connection in the middle of a long compressed stream: nothing of the old stream, which
// the inflater was still working ahead on, comes out on the new one.
TEST(Mccp2StreamTest, ResetInTheMiddleOfAStreamDropsAllOfIt) {
  Mccp2Stream stage;
  stage.Reset(true);
  stage.Take(kWill86 + kStart + Deflate(std::string(64 * Mccp2Stream::kMaxPiece, 'o')));
  std::string piece;
  ASSERT_TRUE(stage.Next(&piece));
  ASSERT_TRUE(stage.Next(&piece));
  EXPECT_EQ(piece, std::string(Mccp2Stream::kMaxPiece, 'o'));
  for (int round = 0; round < 3; ++round) {
    stage.Reset(true);
    const Outcome run = Feed(stage, kWill86 + kStart + Deflate("fresh\r\n") + "plain", {});
    EXPECT_EQ(run.plain, kWill86 + kStart + "fresh\r\nplain");
    EXPECT_EQ(run.answers, kDo86);
    EXPECT_FALSE(stage.holding());
  }
}

// Corrupt compressed data: what came before the marker comes out once, the rest of the
// text does not, and the stage stays failed however much more arrives.
TEST(Mccp2StreamTest, CorruptStreamFailsAndStops) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "line " + std::to_string(i) + " of some text\r\n";
  std::string damaged = Deflate(text);
  for (std::size_t i = damaged.size() / 2; i < damaged.size() / 2 + 16; ++i) damaged[i] = static_cast<char>(~damaged[i]);
  struct Case {
    const char* name;
    std::string compressed;
  };
  const std::vector<Case> cases = {{"not a zlib stream at all", "this is not compressed"},
                                   {"damaged in the middle", damaged}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Mccp2Stream stage;
    stage.Reset(true);
    const std::string before = "before" + kWill86 + kStart;
    const Outcome run = Feed(stage, before + c.compressed, {3});
    EXPECT_NE(run.failure, "");
    ASSERT_GE(run.plain.size(), before.size());
    EXPECT_EQ(run.plain.substr(0, before.size()), before);
    EXPECT_LT(run.plain.size(), before.size() + text.size());
    const Outcome later = Feed(stage, "more text", {});
    EXPECT_EQ(later.plain, "");
    stage.Reset(true);
    EXPECT_EQ(Feed(stage, "fresh", {}).plain, "fresh");
  }
}

}  // namespace
}  // namespace bw
