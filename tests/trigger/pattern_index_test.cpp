#include "trigger/pattern_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace bw {
namespace {

std::vector<std::int32_t> Naive(const std::vector<std::string>& texts, const std::string& text) {
  std::vector<std::int32_t> out;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (!texts[i].empty() && text.find(texts[i]) != std::string::npos) out.push_back(static_cast<std::int32_t>(i));
  }
  return out;
}

TEST(PatternIndex, FindsWhatAPlainSearchFinds) {
  const std::vector<std::string> texts = {"he", "she", "his", "hers", "", "s", "\xff\xfa", "ushers", "a b"};
  PatternIndex index;
  index.Build(texts);
  std::vector<std::int32_t> found;
  for (const std::string text : {"ushers", "", "x", "a b c", "hishe\xff\xfa", "HE", "sh"}) {
    index.FindAll(text, found);
    EXPECT_EQ(found, Naive(texts, text)) << text;
  }
}

TEST(PatternIndex, AgreesWithAPlainSearchOnRandomText) {
  std::mt19937 rng(7);
  const auto word = [&](int length) {
    std::string w;
    for (int i = 0; i < length; ++i) w += static_cast<char>('a' + rng() % 4);
    return w;
  };
  std::vector<std::string> texts;
  for (int i = 0; i < 200; ++i) texts.push_back(word(1 + static_cast<int>(rng() % 6)));
  PatternIndex index;
  index.Build(texts);
  std::vector<std::int32_t> found;
  for (int i = 0; i < 300; ++i) {
    const std::string text = word(static_cast<int>(rng() % 40));
    index.FindAll(text, found);
    ASSERT_EQ(found, Naive(texts, text)) << text;
  }
}

TEST(PatternIndex, ASetTooLargeForTheTableIsSearchedTextByText) {
  std::mt19937 rng(11);
  std::vector<std::string> texts;
  for (int i = 0; i < 300; ++i) {
    std::string t;
    for (int j = 0; j < 1000; ++j) t += static_cast<char>(rng() % 256);
    texts.push_back(t);
  }
  texts.push_back("needle");
  PatternIndex index;
  index.Build(texts);
  EXPECT_FALSE(index.usesAutomaton());
  std::vector<std::int32_t> found;
  const std::string text = "hay " + texts[7] + " needle";
  index.FindAll(text, found);
  EXPECT_EQ(found, Naive(texts, text));
  EXPECT_EQ(found, (std::vector<std::int32_t>{7, 300}));
}

}  // namespace
}  // namespace bw
