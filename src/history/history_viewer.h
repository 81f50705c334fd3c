#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/trace_fn.h"
#include "history/history_pager.h"
#include "history/log_loader.h"
#include "history/session_history.h"

namespace bw {

// Told when what the history page shows has changed.
class HistoryViewerObserver {
 public:
  virtual ~HistoryViewerObserver() = default;
  virtual void OnLogFilesChanged() = 0;
  virtual void OnLabelChanged() = 0;
  virtual void OnHistoryViewShown(bool shown) = 0;
  // "Main" and its "History" tab should come to the front.
  virtual void OnBringHistoryForward() = 0;
  // Window 7 holds a new page, to be viewed from its top.
  virtual void OnPageShown() = 0;
};

struct HistoryViewerPorts {
  SessionHistory& history;
  HistoryWindowPort windows;
  // The current site's log folder; nothing when the site's short name names no folder.
  std::function<std::optional<std::filesystem::path>()> logFolder;
  std::function<void()> turnEvents;
  TraceFn trace;
};

// The history viewer: the pager of window 7, and the "History" page with its list of day
// logs, their loading, and the search box with its Seek and Filter.
class HistoryViewer {
 public:
  // The most Filter writes into window 6 when that window has no limit of its own.
  static constexpr std::size_t kFilterLimit = 1 << 20;

  explicit HistoryViewer(HistoryViewerPorts ports);

  void SetObserver(HistoryViewerObserver* observer) { observer_ = observer; }

  // brefresh, and once at start-up: the log list of the current site's folder.
  void RefreshLogFiles();
  const std::vector<std::string>& logFiles() const { return logFiles_; }
  // Double-click in DList on entry `index` (-1: none selected).
  void LoadLogFile(int index);
  void CancelLoading() { loader_.Cancel(); }
  bool loading() const { return loader_.busy(); }

  // Whether the history's text is UTF-8 (a site that speaks it), for Seek and Filter.
  void SetUtf8(bool on) { utf8_ = on; }

  // Seek and Enter in Tseek: the next match of `text` after the first line of the page shown.
  void Seek(std::string_view text);
  // Window 6 gets the lines holding `text`, the latest last.
  void Filter(std::string_view text);

  // Keys and wheel over HistT; the choice of a tab of SSTab2 (1: "History").
  void OnKey(HistoryKey key);
  void OnWheel(int steps);
  void OnHistoryTabChosen(int index);

  // What the view of window 7 can show, for pages of the lines that fit.
  void SetViewFit(HistoryViewFit fit) { pager_.SetViewFit(std::move(fit)); }
  // The characters of window 7 that Seek found, as [start, end); empty when none.
  std::size_t foundStart() const { return pager_.markStart(); }
  std::size_t foundEnd() const { return pager_.markEnd(); }

  // Label8's text, and whether window 6 is shown.
  const std::string& label() const { return label_; }
  bool historyViewShown() const { return historyViewShown_; }

 private:
  void SetLabel(std::string text);
  void ShowHistoryView(bool shown);
  void PageShown();
  void ShowLoadedText();

  HistoryViewerPorts ports_;
  HistoryPager pager_;
  LogLoader loader_;
  HistoryViewerObserver* observer_ = nullptr;
  std::vector<std::string> logFiles_;
  std::filesystem::path listedFolder_;
  std::string label_ = "Loading .....";
  bool historyViewShown_ = true;
  std::size_t loadStart_ = 0;  // where the text of the file loading began in the buffer
  bool utf8_ = false;
};

}  // namespace bw
