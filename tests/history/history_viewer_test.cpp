/*
 * Runs the history viewer against a temporary log folder and an array of strings in place of
 * windows, and checks listing, loading, seeking and filtering. A load appends a log file to the
 * session's history in chunks and calls the turn callback between them; tests put reentrant
 * actions into that callback, such as a second load, a cancel or newly received text. Seeking
 * pages the history window to a match, while filtering writes matching lines to the other view.
 * The fixture is also the viewer's observer, so notifications and turns land in one list whose
 * order can be compared. The last test checks the case-blind search against a plain loop.
 */
#include "history/history_viewer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "history/no_case_search.h"
#include "output/window_state.h"
#include "temp_dir.h"

namespace bw {
namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Members are built in the order they are declared, and that order matters: `folder` needs `dir`,
// and `viewer` comes last because its ports refer to the history, the windows and the lists above
// it.
class HistoryViewerTest : public ::testing::Test, public HistoryViewerObserver {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder);
    viewer.SetObserver(this);
  }

  void OnLogFilesChanged() override { ++listChanges; }
  void OnLabelChanged() override { labels.push_back(viewer.label()); }
  // Shares `events` with the turn callback, so a test can tell that the view is hidden before the
  // first chunk and shown after the last.
  void OnHistoryViewShown(bool shown) override { events.push_back(shown ? "show" : "hide"); }
  void OnBringHistoryForward() override { ++broughtForward; }
  void OnPageShown() override {}

  // The text of a line that starts the page in window 7.
  std::string PageTop() const { return windows[kHistoryText].substr(0, windows[kHistoryText].find("\r\n")); }

  testing::TempDir dir;
  std::filesystem::path folder = dir.path() / "logs" / "mud";
  SessionHistory history;
  // Indexed by window number through at(), so a number out of range, a negative one included,
  // throws instead of writing elsewhere.
  std::array<std::string, kWindowCount> windows;
  std::vector<std::string> traces, labels, events;
  int listChanges = 0, broughtForward = 0;
  // Starts as an empty lambda rather than an empty std::function, which would throw when called in
  // tests that set no action.
  std::function<void()> onTurn = [] {};
  HistoryViewer viewer{HistoryViewerPorts{
      history,
      HistoryWindowPort{[this](int w) { windows.at(static_cast<std::size_t>(w)).clear(); },
                        [this](std::string_view text, int w) { windows.at(static_cast<std::size_t>(w)) += text; },
                        [this](int w) { return windows.at(static_cast<std::size_t>(w)).size(); }},
      [this] { return std::optional<std::filesystem::path>(folder); },
      [this] {
        events.push_back("turn");
        onTurn();
      },
      [this](std::string_view m) { traces.emplace_back(m); }}};
};

// The name is matched without regard to case, and both the prefix and the .txt ending are needed.
// A directory with a fitting name is left out, since only files can be loaded.
TEST_F(HistoryViewerTest, ListHoldsTheDayLogsSortedByName) {
  WriteFile(folder / "H.20260102.txt", "b");
  WriteFile(folder / "H.20251231.txt", "a");
  WriteFile(folder / "h.20260103.TXT", "c");
  WriteFile(folder / "notes.txt", "");
  WriteFile(folder / "H.20260104.log", "");
  std::filesystem::create_directory(folder / "H.folder.txt");
  viewer.RefreshLogFiles();
  EXPECT_EQ(viewer.logFiles(), (std::vector<std::string>{"H.20251231.txt", "H.20260102.txt", "h.20260103.TXT"}));
  EXPECT_EQ(listChanges, 1);

  // A missing folder counts as an empty list, not as a failure, so no trace is written.
  std::filesystem::remove_all(folder);  // a site that never logged has no folder
  viewer.RefreshLogFiles();
  EXPECT_TRUE(viewer.logFiles().empty());
  EXPECT_TRUE(traces.empty());
}

TEST_F(HistoryViewerTest, LoadsInChunksWithProgressAndEventsBetween) {
  std::string log;
  for (int i = 0; log.size() < 100000; ++i) log += "line " + std::to_string(i) + "\r\n";
  // Cut to exactly 100000 bytes so that the percentages below are fixed; the last line may be cut
  // in the middle.
  log.resize(100000);
  WriteFile(folder / "H.20260101.txt", log);
  viewer.RefreshLogFiles();
  history.Append("before\r\n");
  windows[kHistoryView] = "echoed";
  std::vector<std::size_t> sizes;
  onTurn = [&] {
    sizes.push_back(history.historyBuffer.size());
    EXPECT_EQ(history.historyPos, history.historyBuffer.size());
  };
  viewer.LoadLogFile(0);
  EXPECT_EQ(history.historyBuffer, "before\r\n" + log);
  // The 8 is the length of "before\r\n", which stays in front of the loaded text. Chunks are 32768
  // bytes and the fourth holds the remaining 1696. Of 100000 bytes, 32768 is 32.768%, shown as 33,
  // 65536 gives 66 and 98304 gives 98.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{8 + 32768, 8 + 65536, 8 + 98304, 8 + 100000}));
  EXPECT_EQ(labels, (std::vector<std::string>{"Loading (33%)", "Loading (66%)", "Loading (98%)", "Loading (100%)"}));
  EXPECT_EQ(events, (std::vector<std::string>{"hide", "turn", "turn", "turn", "turn", "show"}));
  EXPECT_EQ(windows[kHistoryView], "");
  EXPECT_TRUE(viewer.historyViewShown());
}

// A log can grow while it is being read. The length is fixed at the start, so the 40000 bytes
// arrive as 32768 and 7232, and the text added during each turn neither enters the history nor
// keeps the load going.
TEST_F(HistoryViewerTest, ReadsOnlyWhatTheFileHeldWhenTheLoadBegan) {
  const auto file = folder / "H.20260101.txt";
  WriteFile(file, std::string(40000, 'a'));
  viewer.RefreshLogFiles();
  onTurn = [&] { std::ofstream(file, std::ios::binary | std::ios::app) << std::string(50000, 'b'); };
  viewer.LoadLogFile(0);
  EXPECT_EQ(history.historyBuffer, std::string(40000, 'a'));
  EXPECT_EQ(labels.back(), "Loading (100%)");
}

// Requests made during a load wait in a queue. File 1 is asked for twice but loaded once, and the
// request for the file being loaded is dropped. Text received between two chunks stays where it
// arrived, in the middle of the log's text.
TEST_F(HistoryViewerTest, SecondLoadWaitsForTheFirst) {
  WriteFile(folder / "H.20260101.txt", std::string(70000, '1'));
  WriteFile(folder / "H.20260102.txt", std::string(10, '2'));
  viewer.RefreshLogFiles();
  int turns = 0;
  onTurn = [&] {
    // Acts in the first turn only; later turns would otherwise queue the files again and append
    // more live text.
    if (++turns != 1) return;
    viewer.LoadLogFile(1);  // double-clicks while the first file loads
    viewer.LoadLogFile(1);
    viewer.LoadLogFile(0);
    history.Append("live\r\n");  // received between two chunks
    // LoadLogFile has already returned here without reading the second file, so loads never nest.
    EXPECT_EQ(history.historyBuffer.find("2"), std::string::npos);
  };
  viewer.LoadLogFile(0);
  EXPECT_EQ(history.historyBuffer,
            std::string(32768, '1') + "live\r\n" + std::string(70000 - 32768, '1') + std::string(10, '2'));
  EXPECT_FALSE(viewer.loading());
}

// The chunk already appended is kept, and the view is shown again although the load did not
// finish. Without the cancel, the rest of the first file and then the waiting one would follow.
TEST_F(HistoryViewerTest, CancelStopsAfterTheChunkAndForgetsTheWaitingFiles) {
  WriteFile(folder / "H.20260101.txt", std::string(70000, '1'));
  WriteFile(folder / "H.20260102.txt", "2");
  viewer.RefreshLogFiles();
  onTurn = [&] {
    viewer.LoadLogFile(1);
    viewer.CancelLoading();  // the window is closing
  };
  viewer.LoadLogFile(0);
  EXPECT_EQ(history.historyBuffer, std::string(32768, '1'));
  EXPECT_TRUE(viewer.historyViewShown());
  EXPECT_FALSE(viewer.loading());
}

// The list still names the file, so the failure comes at opening. The echoed text survives and no
// hide event is sent, which means the file must be opened before the view is touched.
TEST_F(HistoryViewerTest, VanishedFileLeavesATraceAndNothingElse) {
  WriteFile(folder / "H.20260101.txt", "old");
  viewer.RefreshLogFiles();
  std::filesystem::remove(folder / "H.20260101.txt");
  windows[kHistoryView] = "echoed";
  viewer.LoadLogFile(0);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find("H.20260101.txt"), std::string::npos);
  EXPECT_EQ(windows[kHistoryView], "echoed");
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(labels.empty());
  EXPECT_TRUE(history.historyBuffer.empty());
}

// An index of -1 stands for no selection: there is nothing to read and no turn is taken, yet the
// view is still emptied, hidden and shown.
TEST_F(HistoryViewerTest, NoEntrySelectedOnlyClearsAndShowsTheView) {
  windows[kHistoryView] = "echoed";
  viewer.LoadLogFile(-1);
  EXPECT_EQ(windows[kHistoryView], "");
  EXPECT_EQ(events, (std::vector<std::string>{"hide", "show"}));
}

// Exact halves round to the even number: 1/8 is 12.5 and gives 12, 3/8 is 37.5 and gives 38.
// Results below ten get a leading zero, and an empty file counts as complete. The entries near
// kMax would overflow 64 bits if the bytes read were simply multiplied by 100.
TEST(LoadingPercentTest, RoundsExactlyForAnySize) {
  constexpr std::uint64_t kMax = ~std::uint64_t{0};
  const struct {
    std::uint64_t read, length;
    const char* shown;
  } cases[] = {
      {7, 100, "07"},  {0, 5, "00"},   {1, 3, "33"},     {2, 3, "67"},           {1, 8, "12"},
      {3, 8, "38"},    {1, 200, "00"}, {3, 200, "02"},   {100, 100, "100"},      {kMax - 1, kMax, "100"},
      {kMax / 2, kMax, "50"}, {kMax / 100 * 13, kMax, "13"}, {kMax / 200 * 13, kMax, "06"}, {0, 0, "100"},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadingPercent(c.read, c.length), c.shown) << c.read << "/" << c.length;
}

// Lines "L1".."L100" with "Apple" in lines 5 and 60.
std::string AppleLines() {
  std::string text;
  for (int i = 1; i <= 100; ++i) text += "L" + std::to_string(i) + (i == 5 || i == 60 ? " an Apple" : "") + "\r\n";
  return text;
}

// A match becomes the first line of its page, and the next search goes on below that line. Each
// successful search brings the history window forward and sets holdPos, so arriving text does not
// carry the page away.
TEST_F(HistoryViewerTest, SeekGoesFromPageToPageAndWrapsOnce) {
  history.Append(AppleLines());
  viewer.Seek("aPPLE");
  EXPECT_EQ(PageTop(), "L5 an Apple");
  EXPECT_EQ(broughtForward, 1);
  EXPECT_TRUE(history.holdPos);
  viewer.Seek("apple");
  EXPECT_EQ(PageTop(), "L60 an Apple");
  viewer.Seek("apple");  // past the last one: round from the top
  EXPECT_EQ(PageTop(), "L5 an Apple");

  // A failed search changes only the label: the position stays and the count remains at the three
  // successful searches. The next success clears the label again.
  const std::size_t pos = history.historyPos;
  viewer.Seek("pear");
  EXPECT_EQ(viewer.label(), "Not found");
  EXPECT_EQ(history.historyPos, pos);
  EXPECT_EQ(broughtForward, 3);
  viewer.Seek("apple");
  EXPECT_EQ(viewer.label(), "");
}

// The only match is on the first line of the page already shown, so it is reached by wrapping
// round. No CR precedes the first line, hence position 1.
TEST_F(HistoryViewerTest, SeekFindsTheOnlyMatchOnThePageShownAndTheFirstLine) {
  history.Append("Gold coins\r\nL2\r\nL3");
  viewer.OnKey(HistoryKey::kEnd);
  viewer.Seek("gold");
  EXPECT_EQ(history.historyPos, 1u);
  EXPECT_EQ(windows[kHistoryText], "Gold coins\r\nL2\r\nL3");
}

// foundStart and foundEnd index the text written to the window, escape sequences included, so the
// marked range can be cut straight out of it.
TEST_F(HistoryViewerTest, SeekFindsTheNextMatchOnThePageShownAndMarksIt) {
  history.Append("L1 \x1b[1mApple\x1b[0m pie\r\nL2\r\nL3 the apple tree, an apple\r\nL4\r\n");
  auto marked = [this] {
    return windows[kHistoryText].substr(viewer.foundStart(), viewer.foundEnd() - viewer.foundStart());
  };
  viewer.Seek("apple");
  EXPECT_EQ(PageTop(), "L1 \x1b[1mApple\x1b[0m pie");
  EXPECT_EQ(marked(), "Apple");
  viewer.Seek("apple");  // further down the same page
  EXPECT_EQ(PageTop(), "L3 the apple tree, an apple");
  // "L3 the " is seven characters long, so the first of the two matches on the line is the one
  // marked.
  EXPECT_EQ(viewer.foundStart(), 7u);
  EXPECT_EQ(marked(), "apple");
  viewer.Seek("apple");  // a match later on the first line shown is not the next one
  EXPECT_EQ(PageTop(), "L1 \x1b[1mApple\x1b[0m pie");
  viewer.OnKey(HistoryKey::kDown);
  EXPECT_EQ(viewer.foundEnd(), viewer.foundStart());  // other pages mark nothing
}

// Once old pieces are dropped, the oldest place that can be shown is the first whole line still
// held, and a notice stands above it. Seek and Filter cover only what is held, so the dragon of
// the very first line is no longer found.
TEST_F(HistoryViewerTest, PastTheMemoryCapTheTopSaysTheEarlierTextIsInTheLog) {
  history.SetMemoryCapMiB(2);
  history.Append("a dragon, once\r\n");
  // size() goes on counting dropped bytes, so this loop ends even though the cap of two MiB never
  // lets three pieces be held.
  for (int i = 0; history.historyBuffer.size() < 3 * HistoryBuffer::kPieceSize; ++i) {
    history.Append("line " + std::to_string(i) + std::string(60, '.') + "\r\n");
  }
  ASSERT_TRUE(history.historyBuffer.dropped());
  viewer.OnKey(HistoryKey::kHome);
  const std::string& page = windows[kHistoryText];
  ASSERT_TRUE(page.starts_with(HistoryPager::kEarlierInLog));
  // Then the first whole line held, not the tail of a line cut with its piece.
  const std::string first = page.substr(HistoryPager::kEarlierInLog.size(), 5);
  EXPECT_EQ(first, "line ");
  // firstLine() counts from 0 and historyPos from 1.
  EXPECT_EQ(history.historyPos, history.historyBuffer.firstLine() + 1);
  // Neither key can go above the first whole line, so the notice stays in view.
  viewer.OnKey(HistoryKey::kPageUp);
  viewer.OnKey(HistoryKey::kUp);
  EXPECT_TRUE(windows[kHistoryText].starts_with(HistoryPager::kEarlierInLog));
  viewer.OnKey(HistoryKey::kPageDown);
  EXPECT_FALSE(windows[kHistoryText].starts_with(HistoryPager::kEarlierInLog));
  viewer.Seek("dragon");
  EXPECT_EQ(viewer.label(), "Not found");
  viewer.Filter("dragon");
  EXPECT_EQ(windows[kHistoryView], "");
}

TEST_F(HistoryViewerTest, FilterWritesMatchingLinesInOrderKeepingTheLatest) {
  history.Append("a GOLD coin\r\nnothing\r\n\x1b[33mgold\x1b[0m again\r\nlast gold");
  viewer.Filter("Gold");
  EXPECT_EQ(windows[kHistoryView], "a GOLD coin\r\n\x1b[33mgold\x1b[0m again\r\nlast gold");

  // Starts afresh, because the matches of the first part would otherwise count towards the limit.
  history.historyBuffer = HistoryBuffer();
  for (int i = 0; i < 30000; ++i) {
    const std::string line = "gold " + std::to_string(i) + std::string(40, '.') + "\r\n";
    history.historyBuffer.append(line + "other\r\n");
  }
  viewer.Filter("gold");
  const std::string& shown = windows[kHistoryView];
  // The matching lines come to about 1.5 million bytes, more than the limit, so the earliest are
  // left out. Only whole lines are kept, and a line is at most 52 bytes, so less than 100 bytes of
  // the limit stay unused.
  EXPECT_LE(shown.size(), HistoryViewer::kFilterLimit);
  EXPECT_GT(shown.size(), HistoryViewer::kFilterLimit - 100);
  EXPECT_EQ(shown.substr(0, 5), "gold ");
  const std::string last = "gold 29999" + std::string(40, '.') + "\r\n";
  EXPECT_EQ(shown.substr(shown.size() - last.size()), last);
  EXPECT_EQ(shown.find("other"), std::string::npos);
}

TEST_F(HistoryViewerTest, FilterFindsLinesAndMatchesAcrossPieces) {
  const std::size_t piece = HistoryBuffer::kPieceSize;
  std::string text;
  // Filler lines up to `at`, then a line.
  auto lineAt = [&text](std::size_t at, const std::string& line) {
    // `at` must be greater than the present size, or the unsigned subtraction wraps. The LF goes
    // to at - 1, so the line itself starts exactly at `at`.
    text += std::string(at - text.size() - 1, '.') + "\n";
    text += line;
  };
  const std::string acrossTheSeam = "a gold coin " + std::string(20, '-') + "\n\r";
  const std::string matchAcross = "x GOLD y\r\n";
  const std::string lfAtTheSeam = "gold z\n\r";
  // The line starts 19 bytes before the seam and is 34 long: "gold" lies before the seam, and the
  // seam falls among the dashes.
  lineAt(piece - 19, acrossTheSeam);
  // "GOLD" begins two bytes into the line, so "GO" ends one piece and "LD" begins the next.
  lineAt(2 * piece - 4, matchAcross);
  lineAt(3 * piece - 7, lfAtTheSeam);  // its LF the last byte of a piece, its CR the next one's first
  text += "tail\n";
  history.Append(text);
  viewer.Filter("gold");
  EXPECT_EQ(windows[kHistoryView], acrossTheSeam + matchAcross + lfAtTheSeam);
}

// Compares the search with a byte-by-byte loop on random needles of one to four characters. The
// seed is fixed, so a failure comes back with the same data.
TEST(NoCaseSearchTest, AgreesWithAPlainSearch) {
  // A small alphabet makes partial matches common, across the sixteen-byte blocks and the tail.
  std::mt19937 random(7);
  const std::string alphabet = "aAbB\xC9\xE9\r\n";
  auto pick = [&](std::size_t n) {
    std::string s;
    for (std::size_t i = 0; i < n; ++i) s += alphabet[random() % alphabet.size()];
    return s;
  };
  const std::string hay = pick(300);
  for (int round = 0; round < 2000; ++round) {
    const std::string needle = pick(1 + random() % 4);
    // Both bounds may pass the 300 bytes of text, and `from` may exceed `to`; such ranges must
    // give npos, as the loop below does by not running.
    const std::size_t from = random() % 310, to = random() % 310;
    std::size_t expected = std::string::npos;
    for (std::size_t i = from; i + needle.size() <= std::min(to, hay.size()); ++i) {
      bool same = true;
      for (std::size_t k = 0; k < needle.size() && same; ++k) {
        // The casts keep bytes such as 0xC9 from turning negative where char is signed.
        same = FoldCase(static_cast<unsigned char>(hay[i + k])) == FoldCase(static_cast<unsigned char>(needle[k]));
      }
      if (same) {
        expected = i;
        break;
      }
    }
    ASSERT_EQ(NoCaseSearch(needle).Find(hay, from, to), expected) << needle << " " << from << " " << to;
  }
  EXPECT_EQ(FoldCase('Q'), 'q');
  EXPECT_EQ(FoldCase(0xC9), 0xE9);  // E acute
  // 0xD7 sits among the Latin-1 capitals, where adding 0x20 to the whole range would turn it into
  // 0xF7, the division sign.
  EXPECT_EQ(FoldCase(0xD7), 0xD7);  // the multiplication sign has no case
}

}  // namespace
}  // namespace bw
