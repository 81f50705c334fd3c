/*
 * Checks the options file as text and as values. Parse or Load takes in the text, Get turns a
 * site's section into SiteOptions, Set puts changed options back, and Format or Save gives the
 * text again. Lines the reader does not understand have to survive that round trip, and a site
 * without a section reads as the defaults.
 */
#include "sites/site_options.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "temp_dir.h"

namespace bw {
namespace {

// In lower case, while the parsed text has capitals: a pin is read without regard to letter case.
const std::string kPin(64, 'a');

TEST(SiteOptionsTest, ReadsEveryKeyAndKeepsWhatItDoesNotKnow) {
  // Mixes CRLF with a bare LF, and values in varied spellings such as UTF-8, yes and Full.
  const std::string content =
      "# my games\r\n"
      "[mush]\r\n"
      "encoding=UTF-8\r\n"
      "tls=on\n"
      "pin=" + std::string(64, 'A') + "\r\n"
      "compress=yes\r\n"
      "gmcp=on\r\n"
      "naws=on\r\n"
      "macro-prefix=/\r\n"
      "colours=Full\r\n"
      "colour=green\r\n"
      "[other]\r\n"
      "future-key=1\r\n";
  SiteOptionsFile file;
  std::string traced;
  file.Parse(content, [&](std::string_view m) { traced += m; });
  EXPECT_EQ(traced, "");
  const SiteOptions mush = file.Get("mush");
  EXPECT_EQ(mush.encoding, SiteEncoding::kUtf8);
  EXPECT_TRUE(mush.tls);
  EXPECT_EQ(mush.pin, kPin);
  EXPECT_TRUE(mush.compress);
  EXPECT_TRUE(mush.gmcp);
  EXPECT_TRUE(mush.naws);
  EXPECT_EQ(mush.macroPrefix, '/');
  EXPECT_TRUE(mush.fullColour);
  EXPECT_EQ(file.Get("other"), SiteOptions{});
  EXPECT_EQ(file.Get("nowhere"), SiteOptions{});

  // Changing one option rewrites its line only; comments, unknown keys and sections stay.
  SiteOptions changed = mush;
  changed.tls = false;
  file.Set("mush", changed);
  SiteOptions fresh;
  fresh.gmcp = true;
  file.Set("new", fresh);
  // Known keys come out in one spelling even where the value did not change: UTF-8 becomes utf-8
  // and yes becomes on. An existing line is kept when its option returns to the default, hence
  // tls=off, while the new section lists just the option that differs.
  EXPECT_EQ(file.Format(),
            "# my games\r\n[mush]\r\nencoding=utf-8\r\ntls=off\r\npin=" + kPin +
                "\r\ncompress=on\r\ngmcp=on\r\nnaws=on\r\nmacro-prefix=/\r\ncolours=full\r\ncolour=green\r\n[other]\r\nfuture-key=1\r\n"
                "[new]\r\ngmcp=on\r\n");
}

TEST(SiteOptionsTest, BadValuesAreTracedAndTheirDefaultsUsed) {
  const struct {
    const char* line;
    const char* key;
  } cases[] = {
      {"encoding=latin-9", "encoding"}, {"tls=maybe", "tls"},         {"pin=12ab", "pin"},
      {"pin=" "zz00000000000000000000000000000000000000000000000000000000000000", "pin"},
      {"macro-prefix=#", "macro-prefix"}, {"macro-prefix=;", "macro-prefix"}, {"macro-prefix=\\", "macro-prefix"},
      {"macro-prefix=ab", "macro-prefix"}, {"macro-prefix= ", "macro-prefix"}, {"naws=maybe", "naws"},
      {"colours=256", "colours"},
  };
  for (const auto& c : cases) {
    // A new object for each line, so the trace can come from that line alone.
    SiteOptionsFile file;
    std::string traced;
    file.Parse(std::string("[s]\r\n") + c.line + "\r\n", [&](std::string_view m) { traced += m; });
    EXPECT_EQ(file.Get("s"), SiteOptions{}) << c.line;
    EXPECT_NE(traced.find(c.key), std::string::npos) << c.line;
    // A rejected value is not replaced by its default in the text, so saving does not lose what
    // the user wrote.
    EXPECT_EQ(file.Format(), std::string("[s]\r\n") + c.line + "\r\n") << "kept as written: " << c.line;
  }
}

TEST(SiteOptionsTest, SavesAtomicallyAndLoadsTheSame) {
  testing::TempDir dir;
  const auto path = SiteOptionsFile::PathIn(dir.path());
  SiteOptionsFile file;
  file.Load(path, [](std::string_view) {});  // no file yet: every site has the defaults
  SiteOptions o;
  o.encoding = SiteEncoding::kUtf8;
  o.macroPrefix = '/';
  file.Set("mux", o);
  file.Set("plain", SiteOptions{});  // defaults add nothing
  ASSERT_TRUE(file.Save(path, [](std::string_view) {}));
  // The ".new" file must not be left behind by a successful save.
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".new"));
  SiteOptionsFile again;
  again.Load(path, [](std::string_view) {});
  EXPECT_EQ(again.Get("mux"), o);
  // There is no [plain] section, because a site with defaults and no section of its own gets none.
  EXPECT_EQ(again.Format(), "[mux]\r\nencoding=utf-8\r\nmacro-prefix=/\r\n");
}

}  // namespace
}  // namespace bw
