#include "output/rich_text.h"

#include <algorithm>

#include "core/charset.h"

namespace bw {

TextStyle RichText::StyleAt(std::size_t pos) const {
  auto it = std::upper_bound(runs_.begin(), runs_.end(), pos,
                             [](std::size_t p, const Run& run) { return p < run.start; });
  if (it == runs_.begin()) return kPlainStyle;
  return std::prev(it)->style;
}

void RichText::Append(std::u32string_view text, TextStyle style) {
  if (text.empty()) return;
  if (runs_.empty() || runs_.back().style != style) runs_.push_back({text_.size(), style});
  text_.append(text);
  for (auto* observer : observers_) observer->OnAppended(text, style);
}

void RichText::AppendBytes(std::string_view bytes, TextStyle style) { Append(DecodeCp1252(bytes), style); }

void RichText::DeleteFront(std::size_t count) {
  count = std::min(count, text_.size());
  if (count == 0) return;
  for (auto* observer : observers_) observer->OnFrontCut(std::u32string_view(text_).substr(0, count));
  text_.erase(0, count);
  // The run holding the new first character starts at 0; runs wholly cut go.
  auto keep = std::upper_bound(runs_.begin(), runs_.end(), count,
                               [](std::size_t p, const Run& run) { return p < run.start; });
  if (keep != runs_.begin()) --keep;
  runs_.erase(runs_.begin(), keep);
  for (auto& run : runs_) run.start = run.start > count ? run.start - count : 0;
  if (text_.empty()) runs_.clear();
}

namespace {

// How much of the front the cut of KeepWithin takes from the text `front` followed by `back`
// (0: none), read across the two without joining them.
std::size_t CutOf(std::u32string_view front, std::u32string_view back, std::size_t limit, bool wholeLines) {
  const std::size_t size = front.size() + back.size();
  if (limit == 0 || size <= limit) return 0;
  std::size_t cut = size - limit * 4 / 5;
  const auto at = [&](std::size_t pos) { return pos < front.size() ? front[pos] : back[pos - front.size()]; };
  if (wholeLines && at(cut - 1) != U'\n') {
    // Only up to the end of the text that would remain: a line longer than that is cut inside.
    std::size_t lineEnd = std::u32string_view::npos;
    if (cut < front.size()) lineEnd = front.find(U'\n', cut);
    if (lineEnd == std::u32string_view::npos) {
      const std::size_t inBack = back.find(U'\n', cut < front.size() ? 0 : cut - front.size());
      if (inBack != std::u32string_view::npos) lineEnd = front.size() + inBack;
    }
    if (lineEnd != std::u32string_view::npos && lineEnd + 1 < size) cut = lineEnd + 1;
  }
  return cut;
}

}  // namespace

void RichText::KeepWithin(std::size_t limit, bool wholeLines) {
  const std::size_t cut = CutOf(text_, {}, limit, wholeLines);
  if (cut > 0) DeleteFront(cut);
}

void RichText::AppendWithin(std::u32string_view text, const std::vector<Run>& runs, std::size_t limit, bool wholeLines) {
  const std::size_t cut = CutOf(text_, text, limit, wholeLines);
  // The part of `text` the cut spares, from `from` on, run by run.
  const auto appendFrom = [&](std::size_t from) {
    for (std::size_t r = 0; r < runs.size(); ++r) {
      const std::size_t end = r + 1 < runs.size() ? runs[r + 1].start : text.size();
      const std::size_t start = std::max(runs[r].start, from);
      if (start < end) Append(text.substr(start, end - start), runs[r].style);
    }
  };
  if (cut <= text_.size()) {
    // The cut falls in what the window held: written as Append then KeepWithin would.
    appendFrom(0);
    if (cut > 0) DeleteFront(cut);
    return;
  }
  const std::size_t from = cut - text_.size();
  DeleteFront(text_.size());
  appendFrom(from);
}

void RichText::Clear() {
  text_.clear();
  runs_.clear();
  for (auto* observer : observers_) observer->OnCleared();
}

void RichText::SetWholeStyle(TextStyle style) {
  if (text_.empty()) return;
  if (runs_.size() == 1 && runs_.front().style == style) return;
  runs_.assign(1, Run{0, style});
  for (auto* observer : observers_) observer->OnRestyled(style);
}

void RichText::AddObserver(RichTextObserver* observer) { observers_.push_back(observer); }

void RichText::RemoveObserver(RichTextObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace bw
