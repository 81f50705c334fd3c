/*
 * Checks the preferences file from text to values and back. Parse or Load fills a PreferencesFile,
 * Get hands out the values, Set takes changed ones, and Format or Save produces the text again.
 * Trace messages are collected in a string, which must stay empty unless a value is bad or a save
 * fails.
 */
#include "core/preferences.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "temp_dir.h"

namespace bw {
namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

TEST(PreferencesTest, ReadsEveryKeyAndKeepsWhatItDoesNotKnow) {
  PreferencesFile file;
  std::string traced;
  // The text mixes all the line ends: CR LF, LF, CR, and an LF followed by CR, which leaves a
  // blank line between the last two keys. It also has spaces around an equals sign and capitals in
  // a key, both of which are accepted.
  file.Parse("# mine\r\nmain-window-limit = 2000000\nEcho-Colour=#ffa500\r\nfont-points=12.5\r"
             "history-memory-mb=256\n\rtheme=dark\r\n",
             [&](std::string_view m) { traced += m; });
  EXPECT_EQ(traced, "");
  const Preferences& p = file.Get();
  EXPECT_EQ(p.mainWindowLimit, 2000000u);
  EXPECT_EQ(p.echoColour, MakeRgb(255, 165, 0));
  EXPECT_DOUBLE_EQ(p.fontPoints, 12.5);
  EXPECT_EQ(p.historyMemoryMb, 256u);

  // A change rewrites its own line only; the comment and the unknown key stay where they were.
  Preferences changed = p;
  // An unset colour is written as "classic" in the line that already stands there. The known keys
  // come out in lower case without spaces, every line ends in CR LF, and the blank line is gone.
  changed.echoColour.reset();
  changed.fontPoints = 9.75;
  file.Set(changed);
  EXPECT_EQ(file.Format(),
            "# mine\r\nmain-window-limit=2000000\r\necho-colour=classic\r\nfont-points=9.75\r\n"
            "history-memory-mb=256\r\ntheme=dark\r\n");
}

TEST(PreferencesTest, BadValuesAreTracedAndTheirDefaultsUsed) {
  const struct {
    const char* line;
    const char* key;
  } cases[] = {
      {"main-window-limit=999", "main-window-limit"},        // below the smallest
      {"main-window-limit=2000001", "main-window-limit"},    // above the largest
      {"main-window-limit=5000 chars", "main-window-limit"},
      {"main-window-limit=-4000", "main-window-limit"},
      {"echo-colour=orange", "echo-colour"},
      {"echo-colour=#12345", "echo-colour"},
      {"echo-colour=#12345G", "echo-colour"},
      {"font-points=0", "font-points"},
      {"font-points=big", "font-points"},
      {"font-points=nan", "font-points"},
      {"history-memory-mb=", "history-memory-mb"},
      {"history-memory-mb=1e3", "history-memory-mb"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    PreferencesFile file;
    std::string traced;
    // An earlier good line for the same key does not outlive a later bad one.
    file.Parse(std::string("main-window-limit=8000\r\necho-colour=#010203\r\nfont-points=20\r\n"
                           "history-memory-mb=64\r\n") + c.line + "\r\n",
               [&](std::string_view m) { traced += m; });
    EXPECT_NE(traced.find(std::string("for ") + c.key), std::string::npos) << traced;
    // These are the values of the good lines. Only the key of the bad line goes back to its
    // default below, so the comparison also shows that the other three keys are undisturbed.
    Preferences expected{8000, MakeRgb(1, 2, 3), 20, 64};
    const std::string key = c.key;
    if (key == "main-window-limit") expected.mainWindowLimit = Preferences{}.mainWindowLimit;
    if (key == "echo-colour") expected.echoColour.reset();
    if (key == "font-points") expected.fontPoints = Preferences{}.fontPoints;
    if (key == "history-memory-mb") expected.historyMemoryMb = Preferences{}.historyMemoryMb;
    EXPECT_EQ(file.Get(), expected);
  }
}

TEST(PreferencesTest, SavedOnlyWhenAskedAndReadBackTheSame) {
  testing::TempDir dir;
  const auto path = PreferencesFile::PathIn(dir.path());
  std::string traced;
  const TraceFn trace = [&](std::string_view m) { traced += m; };
  PreferencesFile file;
  file.Load(path, trace);  // none yet: the defaults, and no file made
  EXPECT_EQ(file.Get(), Preferences{});
  EXPECT_FALSE(std::filesystem::exists(path));

  // Defaults need no lines; a choice gets one.
  Preferences chosen;
  chosen.mainWindowLimit = 100000;
  chosen.echoColour = MakeRgb(0, 200, 255);
  // Set changes only what is held in memory; the file first appears with Save.
  file.Set(chosen);
  EXPECT_FALSE(std::filesystem::exists(path));
  ASSERT_TRUE(file.Save(path, trace));
  // The colour is written as two upper-case hex digits for each part: 0, 200, 255 becomes 00C8FF.
  EXPECT_EQ(ReadAll(path), "main-window-limit=100000\r\necho-colour=#00C8FF\r\n");
  // A second object does the reading, so the equal values can only have come from the file.
  PreferencesFile again;
  again.Load(path, trace);
  EXPECT_EQ(again.Get(), chosen);
  EXPECT_EQ(traced, "");

  // A file that cannot be replaced is reported and left as it was.
  std::filesystem::create_directory(dir.path() / "blocked");
  EXPECT_FALSE(file.Save(dir.path() / "blocked", trace));
  EXPECT_NE(traced.find("Preferences not saved"), std::string::npos);
}

}  // namespace
}  // namespace bw
