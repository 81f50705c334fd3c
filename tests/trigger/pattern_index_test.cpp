/*
 * Compares PatternIndex with a plain substring search. Build takes a list of texts, and FindAll
 * then fills a vector with the indices of those that occur in an offered text. Naive works out the
 * same answer one text at a time and serves as the reference, first on hand-picked texts, then on
 * random sets, and last on very repetitive and very long ones. The result vector is reused between
 * calls, so leftovers from an earlier search would show up as a mismatch.
 */
#include "trigger/pattern_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace bw {
namespace {

using namespace std::string_literals;

// Sets the contract for FindAll: indices in ascending order, each at most once, equal texts each
// under their own index, and empty texts never found.
std::vector<std::int32_t> Naive(const std::vector<std::string>& texts, const std::string& text) {
  std::vector<std::int32_t> out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!texts[i].empty() && text.find(texts[i]) != std::string::npos) out.push_back(static_cast<std::int32_t>(i));
  }
  return out;
}

TEST(PatternIndex, FindsWhatAPlainSearchFinds) {
  // The s suffix keeps the bytes after a NUL, which a plain literal would lose on conversion to a
  // string. In "ushers" the answer is 0, 1, 3, 5, 7 and 9: overlapping texts all count, and "he"
  // is reported under both of its indices.
  const std::vector<std::string> texts = {"he", "she", "his", "hers", "", "s", "\xff\xfa", "ushers", "a b",
                                          "he", "a\0b"s, "\0"s, "aaa", "aa", "\x80\x80"};
  PatternIndex index;
  index.Build(texts);
  std::vector<std::int32_t> found;
  for (const std::string& text : {"ushers"s, ""s, "x"s, "a b c"s, "hishe\xff\xfa"s, "HE"s, "sh"s, "a\0b"s, "aaaaaa"s,
                                 "\x80\x80\x80"s, "a\0"s, "h\xff\xfa"s}) {
    index.FindAll(text, found);
    EXPECT_EQ(found, Naive(texts, text)) << text;
  }
}

TEST(PatternIndex, NothingIndexedFindsNothing) {
  PatternIndex index;
  // Starts with an entry in it, so the search has to empty the vector even when nothing is
  // indexed.
  std::vector<std::int32_t> found{3};
  index.FindAll("abc", found);
  EXPECT_TRUE(found.empty());
  index.Build(std::vector<std::string>{"", ""});
  index.FindAll("abc", found);
  EXPECT_TRUE(found.empty());
}

// Random sets of texts of several shapes, each compared with a plain search on random
// offered texts that are partly made of the set's own texts.
TEST(PatternIndex, AgreesWithAPlainSearchOnRandomSets) {
  const struct {
    const char* name;
    std::string alphabet;  // empty: every byte
    int textCount;
    int maxLength;
    std::string starts;  // when set, every text begins with one of these bytes
    std::size_t minLength = 0;  // texts are at least this long (from 8 on the scan filters at the root)
  } shapes[] = {
      {"few letters, heavy overlap", "ab", 60, 7, ""},
      {"four letters", "abcd", 200, 6, ""},
      {"every byte", "", 300, 8, ""},
      {"NUL and high bytes", "\0\x7f\x80\xfe\xff"s, 120, 6, ""},
      {"more states than full rows", "abc", 3000, 24, ""},
      {"every byte, long texts", "", 400, 60, ""},
      {"one starting byte", "xyz\0"s, 80, 6, "x"},
      {"two starting bytes", "", 80, 6, "\0\xff"s},
      {"eight bytes or more, two letters", "ab", 150, 14, "", 8},
      {"eight bytes or more, every byte", "", 300, 30, "", 8},
      {"nine bytes or more, words", "abcdefgh ", 500, 24, "", 9},
  };
  // A fixed seed gives the same sets on each run, so a failure can be repeated. Changing the
  // number or order of draws changes the sets that follow.
  std::mt19937 rng(20261218);
  // Gives 0 to n - 1, so n must be above zero; callers add 1 to a size that may be zero.
  const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  for (const auto& shape : shapes) {
    const auto byte = [&] {
      return shape.alphabet.empty() ? static_cast<char>(pick(256)) : shape.alphabet[static_cast<std::size_t>(pick(static_cast<int>(shape.alphabet.size())))];
    };
    const auto word = [&](int length) {
      std::string w;
      for (int i = 0; i < length; ++i) w += byte();
      return w;
    };
    std::vector<std::string> texts;
    for (int i = 0; i < shape.textCount; ++i) {
      const int kind = pick(10);
      if (kind == 0 || texts.empty()) {
        texts.push_back(word(pick(shape.maxLength + 1)));  // may be empty
      } else {
        // A prefix, a suffix or a copy of an earlier text, or one extended by a few bytes.
        const std::string& other = texts[static_cast<std::size_t>(pick(static_cast<int>(texts.size())))];
        // Runs from 0 to the full length, so a prefix or suffix may be empty or the whole text.
        const int cut = pick(static_cast<int>(other.size()) + 1);
        if (kind == 1) texts.push_back(other.substr(0, static_cast<std::size_t>(cut)));
        else if (kind == 2) texts.push_back(other.substr(static_cast<std::size_t>(cut)));
        else if (kind == 3) texts.push_back(other);
        else if (kind <= 5) texts.push_back(other + word(1 + pick(3)));
        else texts.push_back(word(1 + pick(shape.maxLength)));
      }
      // Also pads empty texts, so the shapes with a minimum length hold none.
      if (texts.back().size() < shape.minLength) texts.back() += word(static_cast<int>(shape.minLength - texts.back().size()));
      if (!shape.starts.empty() && !texts.back().empty()) {
        // Overwrites the first byte and leaves the length alone. An empty text has no such byte
        // and is skipped.
        texts.back()[0] = shape.starts[static_cast<std::size_t>(pick(static_cast<int>(shape.starts.size())))];
      }
    }
    PatternIndex index;
    index.Build(texts);
    std::vector<std::int32_t> found;
    for (int i = 0; i < 400; ++i) {
      std::string text;
      // Up to 11 pieces; none at all offers an empty text.
      const int pieces = pick(12);
      for (int p = 0; p < pieces; ++p) {
        // About half the pieces are indexed texts, since random bytes alone would seldom contain a
        // long one. Matches may also run across the joins.
        text += pick(2) == 0 ? texts[static_cast<std::size_t>(pick(static_cast<int>(texts.size())))] : word(pick(10));
      }
      index.FindAll(text, found);
      ASSERT_EQ(found, Naive(texts, text)) << shape.name << ", offered text " << i;
    }
  }
}

TEST(PatternIndex, ATextOccurringManyTimesIsFoundOnce) {
  std::vector<std::string> texts;
  for (int n = 1; n <= 200; ++n) texts.push_back(std::string(static_cast<std::size_t>(n), 'a'));
  PatternIndex index;
  index.Build(texts);
  std::vector<std::int32_t> found;
  // Nearly every position ends an occurrence of all 200 texts, yet the result must hold 200
  // entries and not millions.
  index.FindAll(std::string(100000, 'a'), found);
  EXPECT_EQ(found, Naive(texts, std::string(100000, 'a')));
  index.FindAll(std::string(50, 'a'), found);
  // Just the texts of 1 to 50 letters fit, and the 200 results of the search before must be gone.
  EXPECT_EQ(found.size(), 50u);
}

TEST(PatternIndex, LongTextsOfEveryByte) {
  std::mt19937 rng(11);
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) {
    std::string t;
    for (int j = 0; j < 1000; ++j) t += static_cast<char>(rng() % 256);
    texts.push_back(t);
  }
  // Comes after the 300 random texts, so its index is 300.
  texts.push_back("needle");
  PatternIndex index;
  index.Build(texts);
  std::vector<std::int32_t> found;
  const std::string text = "hay " + texts[7] + " needle";
  index.FindAll(text, found);
  EXPECT_EQ(found, Naive(texts, text));
  // Also checked against fixed indices, so the test does not rest on Naive alone.
  EXPECT_EQ(found, (std::vector<std::int32_t>{7, 300}));
}

}  // namespace
}  // namespace bw
