#include "history/history_viewer.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>

#include "core/brackwater_error.h"
#include "history/log_list.h"
#include "history/no_case_search.h"
#include "output/window_state.h"

namespace bw {
namespace {

constexpr char kNotFound[] = "Not found";

}  // namespace

HistoryViewer::HistoryViewer(HistoryViewerPorts ports)
    : ports_(std::move(ports)),
      pager_(ports_.history, ports_.windows),
      loader_(LogLoader::Hooks{
          [this](std::uint64_t) {
            ports_.windows.clear(kHistoryView);
            ShowHistoryView(false);
            loadStart_ = ports_.history.historyBuffer.size();
          },
          [this](std::string_view chunk) {
            ports_.history.historyBuffer.append(chunk);
            ports_.history.historyPos = ports_.history.historyBuffer.size();
          },
          [this](const std::string& percent) { SetLabel("Loading (" + percent + "%)"); },
          [this] {
            ShowHistoryView(true);
            if (!loader_.cancelled()) ShowLoadedText();
          },
          [this] { ports_.turnEvents(); },
          ports_.trace}) {}

void HistoryViewer::RefreshLogFiles() {
  const auto folder = ports_.logFolder();
  listedFolder_ = folder ? *folder : std::filesystem::path();
  logFiles_ = folder ? ListLogFiles(*folder, ports_.trace) : std::vector<std::string>{};
  if (observer_ != nullptr) observer_->OnLogFilesChanged();
}

void HistoryViewer::LoadLogFile(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= logFiles_.size()) {
    // Nothing to read; while a load runs, the window is its business.
    if (loader_.busy()) return;
    ports_.windows.clear(kHistoryView);
    ShowHistoryView(false);
    ShowHistoryView(true);
    return;
  }
  // The entry names a file of the folder the list was read from.
  loader_.Load(listedFolder_ / logFiles_[static_cast<std::size_t>(index)]);
}

void HistoryViewer::Seek(std::string_view text) {
  const NoCaseSearch search(text, utf8_);
  if (search.empty()) return;
  const HistoryBuffer& buffer = ports_.history.historyBuffer;
  // After the first line shown, so a match further down the same page is the next one found.
  const std::size_t from = std::clamp(pager_.secondLine(), buffer.firstLine(), buffer.size());
  std::size_t at = search.Find(buffer, from, buffer.size());
  if (at == std::string_view::npos && from > buffer.firstLine()) {
    // Once round from the top, up to where a match would have been found by the first pass.
    at = search.Find(buffer, buffer.firstLine(), std::min(buffer.size(), from + search.size() - 1));
  }
  if (at == std::string_view::npos) {
    SetLabel(kNotFound);
    return;
  }
  if (label_ == kNotFound) SetLabel("");
  ports_.history.holdPos = true;
  if (observer_ != nullptr) observer_->OnBringHistoryForward();
  pager_.ShowLineAtTop(at, search.size());
  PageShown();
}

void HistoryViewer::Filter(std::string_view text) {
  const NoCaseSearch search(text, utf8_);
  if (search.empty()) return;
  const HistoryBuffer& buffer = ports_.history.historyBuffer;
  const std::size_t limit = kWindowLimits[kHistoryView] != 0 ? kWindowLimits[kHistoryView] : kFilterLimit;
  // The matching lines as [start, end) of the buffer, the oldest dropped once they no longer fit.
  std::deque<std::pair<std::size_t, std::size_t>> lines;
  std::size_t kept = 0;
  std::size_t lineStart = buffer.firstLine();  // a line starts here: the search never goes back before it
  std::size_t from = lineStart;               // and the search begins there
  while (from < buffer.size()) {
    // Most matches and their lines lie within one piece: looked for there first.
    const std::string_view run = buffer.RunFrom(from);
    const std::size_t inRun = search.Find(run, 0, run.size());
    const std::size_t at =
        inRun != std::string_view::npos ? from + inRun : search.Find(buffer, from, buffer.size());
    if (at == std::string_view::npos) break;
    std::size_t start = lineStart;
    const char* lf = nullptr;
    if (inRun != std::string_view::npos) {
      // The search began where a line begins, so the line's start lies in the run too.
      const auto* back = static_cast<const char*>(memrchr(run.data(), '\n', inRun));
      const std::size_t stop =
          back == nullptr ? from : buffer.LineEndStop(from + static_cast<std::size_t>(back - run.data()));
      start = stop <= at ? stop : LineStartOf(buffer, at, lineStart);
      lf = static_cast<const char*>(std::memchr(run.data() + inRun, '\n', run.size() - inRun));
    } else {
      start = LineStartOf(buffer, at, lineStart);
    }
    const std::size_t end =
        lf != nullptr ? buffer.LineEndStop(from + static_cast<std::size_t>(lf - run.data())) : LineEndAfter(buffer, at);
    lines.emplace_back(start, end);
    kept += end - start;
    while (kept > limit && lines.size() > 1) {
      kept -= lines.front().second - lines.front().first;
      lines.pop_front();
    }
    lineStart = end;
    from = end;
  }
  // One line longer than the limit keeps its end.
  if (kept > limit) lines.front().first = lines.front().second - limit;

  ports_.windows.clear(kHistoryView);
  std::string chunk;  // copies: nothing may hold the buffer while a window is written
  for (const auto& [start, end] : lines) {
    chunk = buffer.Copy(start, end);
    try {
      ports_.windows.write(chunk, kHistoryView);
    } catch (const BrackwaterError&) {
      // A sequence cut off inside a line ends that line; the others follow.
    }
  }
}

void HistoryViewer::OnKey(HistoryKey key) {
  if (key == HistoryKey::kOther) return;
  pager_.OnKey(key);
  PageShown();
}

void HistoryViewer::OnWheel(int steps) {
  if (steps == 0) return;
  pager_.OnWheel(steps);
  PageShown();
}

void HistoryViewer::OnHistoryTabChosen(int index) {
  // While the page is in view, new text leaves it where the user put it.
  ports_.history.holdPos = index == 1;
  if (index != 1) return;
  pager_.ShowHistoryPage();
  PageShown();
}

void HistoryViewer::ShowLoadedText() {
  // The day's first page, where the player asked to read it; text that comes meanwhile leaves
  // it in place.
  ports_.history.holdPos = true;
  if (observer_ != nullptr) observer_->OnBringHistoryForward();
  pager_.ShowLineAtTop(loadStart_);
  PageShown();
}

void HistoryViewer::SetLabel(std::string text) {
  label_ = std::move(text);
  if (observer_ != nullptr) observer_->OnLabelChanged();
}

void HistoryViewer::ShowHistoryView(bool shown) {
  historyViewShown_ = shown;
  if (observer_ != nullptr) observer_->OnHistoryViewShown(shown);
}

void HistoryViewer::PageShown() {
  if (observer_ != nullptr) observer_->OnPageShown();
}

}  // namespace bw
