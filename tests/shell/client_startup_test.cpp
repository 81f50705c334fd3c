// Start-up runs its steps in one fixed order; later steps rely on earlier ones. The order is
// read off what the ports and the models' observers see.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "client_fixture.h"
#include "sites/site_file.h"

namespace bw::testing {
namespace {

using Log = std::vector<std::string>;

// The recorders hold a reference to one shared Log, so calls from the ports and from the models'
// observers land in a single list in the order they really happen. The Log has to outlive each of
// them.
class RecordingUi : public FakeUi {
 public:
  explicit RecordingUi(Log& log) : log_(log) {}
  void ShowFirstTabs() override { log_.push_back("first tabs"); }
  void CreateBulkDialog() override { log_.push_back("bulk dialog"); }
  void CreateFlagsDialog() override { log_.push_back("flags dialog"); }
  void SetConnectEnabled(bool on) override {
    // The fake still gets the call, so the state it keeps is the same as without recording.
    FakeUi::SetConnectEnabled(on);
    log_.push_back(on ? "connect on" : "connect off");
  }

 private:
  Log& log_;
};

class RecordingClock : public FakeClock {
 public:
  explicit RecordingClock(Log& log) : log_(log) {}
  // Appending from a const method compiles because log_ is a reference, and constness does not
  // reach the vector behind it.
  LocalDate Today() const override {
    log_.push_back("today");
    return FakeClock::Today();
  }

 private:
  Log& log_;
};

class RecordingRandom : public FakeRandom {
 public:
  explicit RecordingRandom(Log& log) : log_(log) {}
  void Seed(std::uint32_t s) override {
    log_.push_back("seed");
    FakeRandom::Seed(s);
  }

 private:
  Log& log_;
};

// Writes one entry per kind of change, the first time each kind is seen in a row.
class ModelRecorder : public FlagTableObserver, public StatusModelObserver, public ConnectionBarObserver,
                      public HistoryViewerObserver {
 public:
  explicit ModelRecorder(Log& log) : log_(log) {}
  void OnFlagChanged(int) override { Once("flags reset"); }
  // Value and text changes share one wording, so a reset that touches many status fields collapses
  // to a single entry in Once.
  void OnValueChanged(int) override { Once("status cleared"); }
  void OnTextChanged(int) override { Once("status cleared"); }
  void OnEntriesChanged() override { Once("sites listed"); }
  void OnTextsChanged() override { Once("bar filled"); }
  void OnLogFilesChanged() override { Once("logs listed"); }
  void OnLabelChanged() override {}
  void OnHistoryViewShown(bool) override {}
  void OnBringHistoryForward() override {}
  void OnPageShown() override {}

 private:
  // Compares with the last entry only, whoever wrote it. A kind that returns after another entry
  // is written again, which is how "bar filled" comes to stand on both sides of "sites listed".
  void Once(const std::string& what) {
    if (log_.empty() || log_.back() != what) log_.push_back(what);
  }
  Log& log_;
};

TEST(ClientStartupTest, StepsRunInTheirOrder) {
  TempDir dir;
  const auto home = dir.path() / "home";
  std::filesystem::create_directories(home / "logs");
  std::filesystem::create_directories(home / "triggers");
  std::filesystem::create_directories(home / "macros");
  std::ofstream(home / "logs" / "H.20261217.txt") << "yesterday\r\n";
  std::ofstream(home / "triggers" / "eat.trigger", std::ios::binary) << "pattern1=hungry\r\naction=eat\r\n";
  std::ofstream(home / "macros" / "walk.macro") << "north\r\n";
  // An assertion that stops the test, since the site list and the connection bar checked below are
  // filled from this record.
  ASSERT_TRUE(SaveSiteList(SiteFilePath(home), {SiteRecord{"Game", "", "game.example", "", 4000, 4001, "", ""}},
                           [](std::string_view) {}));

  Log log;
  FakeSocket socket;
  RecordingUi ui(log);
  RecordingClock clock(log);
  RecordingRandom random(log);
  FakePause pause;
  ClientOptions options;
  options.programDir = home;
  Client client(ClientPorts{socket, ui, clock, random, pause}, options);
  ModelRecorder models(log);
  client.flags().AddObserver(&models);
  client.status().AddObserver(&models);
  client.connectionBar().SetObserver(&models);
  client.historyViewer().SetObserver(&models);
  client.flags().SetValue(5, 1);
  client.status().InterpretStatusField("1,8,250");  // something for start-up to empty
  // Drops what building the client and the two lines above wrote, leaving only the entries that
  // Start() causes.
  log.clear();

  client.Start();
  // Port entries are not collapsed as the models' are, so a second reading of the date or a second
  // seeding would add an entry and fail the comparison.
  const Log expected{"first tabs", "today",        "bulk dialog", "flags dialog", "flags reset", "status cleared",
                     "seed",       "bar filled",   "sites listed", "bar filled", "logs listed", "connect on"};
  EXPECT_EQ(log, expected);
  // What the steps without an observer left behind.
  EXPECT_EQ(client.normalTriggers().size(), 1u);
  EXPECT_EQ(client.historyViewer().logFiles(), std::vector<std::string>{"H.20261217.txt"});
  EXPECT_EQ(client.triggerEditor().list(), std::vector<std::string>{"eat.trigger"});
  EXPECT_EQ(client.macroEditor().list(), std::vector<std::string>{"walk.macro"});
  // The bar holds the record's address, not its name "Game".
  EXPECT_EQ(client.connectionBar().site(), "game.example");
  // The recorder is declared after the client and so is destroyed before it; these two pointers
  // are cleared while it still exists.
  client.connectionBar().SetObserver(nullptr);
  client.historyViewer().SetObserver(nullptr);
}

}  // namespace
}  // namespace bw::testing
