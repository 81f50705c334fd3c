/*
 * Runs StartSysInfo against a launcher held in memory and checks both results of a call: the
 * commands it tried to start and the message it handed back. Each table row sets what is found on
 * the path and what refuses to start, so the outcome does not hang on the programs of the machine
 * that runs the test.
 */
#include "shell/system_info.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace bw {
namespace {

class FakeLauncher : public ProgramLauncher {
 public:
  std::string FindOnPath(const std::string& name) override {
    auto it = installed.find(name);
    return it == installed.end() ? std::string() : it->second;
  }
  bool StartDetached(const std::string& path, const std::vector<std::string>& arguments) override {
    std::string call = path;
    // The path and its arguments are joined by single blanks, so a call is compared as one string,
    // such as "/usr/bin/gnome-control-center info-overview".
    for (const auto& a : arguments) call += " " + a;
    // Recorded before success is decided, so a start that fails is in the list too; the last case
    // counts on that.
    started.push_back(call);
    return broken.count(path) == 0;
  }

  std::map<std::string, std::string> installed;  // name -> path
  std::set<std::string> broken;                  // paths that fail to start
  std::vector<std::string> started;
};

TEST(StartSysInfo, StartsTheFirstKnownProgramOnPathOrSaysItIsUnavailable) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> installed;
    std::set<std::string> broken;
    std::vector<std::string> started;
    // True both when no known program is found and when the one found fails to start.
    bool message;
  } cases[] = {
      {"nothing installed", {}, {}, {}, true},
      {"unknown programs are not tried", {{"top", "/usr/bin/top"}}, {}, {}, true},
      {"the only one, with its arguments",
       {{"gnome-control-center", "/usr/bin/gnome-control-center"}},
       {},
       {"/usr/bin/gnome-control-center info-overview"},
       false},
      {"the dedicated tool before the desktop's page",
       {{"kinfocenter", "/usr/bin/kinfocenter"}, {"hardinfo", "/usr/local/bin/hardinfo"}},
       {},
       {"/usr/local/bin/hardinfo"},
       false},
      {"the one found does not start: the message, no second try",
       {{"xfce4-about", "/usr/bin/xfce4-about"}, {"cinnamon-settings", "/usr/bin/cinnamon-settings"}},
       {"/usr/bin/xfce4-about"},
       {"/usr/bin/xfce4-about"},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeLauncher launcher;
    launcher.installed = c.installed;
    launcher.broken = c.broken;
    const std::optional<MessageBoxText> shown = StartSysInfo(launcher);
    EXPECT_EQ(launcher.started, c.started);
    // Must be the stopping kind of check: the lines below read through `shown`, which holds
    // nothing if this fails.
    ASSERT_EQ(shown.has_value(), c.message);
    if (c.message) {
      EXPECT_EQ(shown->title, "Brackwater");
      EXPECT_EQ(shown->text, "System Information Is Unavailable At This Time");
    }
  }
}

}  // namespace
}  // namespace bw
