#include "history/history_viewer.h"

#include <algorithm>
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
          [this](std::uint64_t length) {
            ports_.windows.clear(kHistoryView);
            ShowHistoryView(false);
            // Room for the whole file at once: a buffer too small is copied once, here, rather
            // than at each doubling while the chunks come in; it still grows by doubling, so
            // the text that follows the load does not copy it again soon.
            std::string& buffer = ports_.history.historyBuffer;
            if (length < buffer.max_size() / 2 - buffer.size()) {
              const std::size_t need = buffer.size() + static_cast<std::size_t>(length);
              if (buffer.capacity() < need) buffer.reserve(std::max(need + need / 16, 2 * buffer.size()));
            }
          },
          [this](std::string_view chunk) {
            ports_.history.historyBuffer.append(chunk);
            ports_.history.historyPos = ports_.history.historyBuffer.size();
          },
          [this](const std::string& percent) { SetLabel("Loading (" + percent + "%)"); },
          [this] { ShowHistoryView(true); },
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
  const std::string_view buffer = ports_.history.historyBuffer;
  const std::size_t from = std::min(pager_.lastPageEnd(), buffer.size());
  std::size_t at = search.Find(buffer, from, buffer.size());
  if (at == std::string_view::npos && from > 0) {
    // Once round from the top, up to where a match would have been found by the first pass.
    at = search.Find(buffer, 0, std::min(buffer.size(), from + search.size() - 1));
  }
  if (at == std::string_view::npos) {
    SetLabel(kNotFound);
    return;
  }
  if (label_ == kNotFound) SetLabel("");
  ports_.history.holdPos = true;
  if (observer_ != nullptr) observer_->OnBringHistoryForward();
  pager_.ShowLineAtTop(at);
  PageShown();
}

void HistoryViewer::Filter(std::string_view text) {
  const NoCaseSearch search(text, utf8_);
  if (search.empty()) return;
  const std::string_view buffer = ports_.history.historyBuffer;
  const std::size_t limit = kWindowLimits[kHistoryView] != 0 ? kWindowLimits[kHistoryView] : kFilterLimit;
  // The matching lines as [start, end) of the buffer, the oldest dropped once they no longer fit.
  std::deque<std::pair<std::size_t, std::size_t>> lines;
  std::size_t kept = 0;
  std::size_t lineStart = 0;  // a line starts here: the search never goes back before it
  std::size_t from = 0;
  while (true) {
    const std::size_t at = search.Find(buffer, from, buffer.size());
    if (at == std::string_view::npos) break;
    const std::size_t start = LineStartOf(buffer, at, lineStart);
    const std::size_t crlf = buffer.find("\r\n", at);
    const std::size_t end = crlf == std::string_view::npos ? buffer.size() : crlf + 2;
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
    chunk.assign(ports_.history.historyBuffer, start, end - start);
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
