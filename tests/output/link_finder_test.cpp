/*
 * Runs the link search over sample texts and compares the spans it returns. Most checks turn spans
 * back into substrings through one helper, so a wrong start or length shows up as wrong text. The
 * last test looks at the raw numbers and at the length limit.
 */
#include "output/link_finder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

std::vector<std::string> Links(std::string_view text) {
  std::vector<std::string> found;
  for (const LinkSpan& span : FindLinks(text)) found.emplace_back(text.substr(span.start, span.length));
  return found;
}

TEST(LinkFinder, FindsWebAddressesAndLeavesTheTextAroundThem) {
  using V = std::vector<std::string>;
  // Closing punctuation is judged by balance: "Foo_(bar))" keeps the bracket that matches its own
  // opening one and drops the second, while a final comma, full stop or exclamation mark is left
  // out.
  const struct {
    const char* text;
    V links;
  } cases[] = {
      {"See https://example.org/wiki?a=1&b=2#top for the map.", {"https://example.org/wiki?a=1&b=2#top"}},
      {"Two: http://a.example, and HTTPS://B.example/x!", {"http://a.example", "HTTPS://B.example/x"}},
      {"(see http://example.org/Foo_(bar)) and [http://example.org/x]", {"http://example.org/Foo_(bar)", "http://example.org/x"}},
      {"quoted \"http://example.org/q\" <http://example.org/a>", {"http://example.org/q", "http://example.org/a"}},
      {"nothing after the scheme: http:// or https://.", {}},
      {"not a scheme of its own: xhttp://example.org, ftp://example.org, file:///etc/passwd", {}},
      {"javascript:alert(1) http:example.org mailto:a@example.org", {}},
      {"http://example.org/\x1b[0m colour ends it", {"http://example.org/"}},
      {"http://a.example/http://b.example", {"http://a.example/http://b.example"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Links(c.text), c.links) << c.text;
}

TEST(LinkFinder, PositionsCountTheTextsOwnUnitsAndOverlongAddressesAreNoLinks) {
  const std::u16string text = u"\u2500\u2500 https://example.org \u2500";
  const auto links = FindLinks(std::u16string_view(text));
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0], (LinkSpan{3, 19}));

  // The prefix alone takes this address past the limit. The one link left is the short one, so the
  // search goes on after an overlong address.
  const std::string longOne = "http://example.org/" + std::string(kMaxLinkLength, 'a');
  EXPECT_TRUE(Links(longOne + " http://short.example").size() == 1);
}

}  // namespace
}  // namespace bw
