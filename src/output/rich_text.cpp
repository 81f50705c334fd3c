/*
 * Keeps a window's characters in one string and their styles in a list of runs sorted by start,
 * each reaching to the start of the next. Whenever there is text the first run starts at 0, and
 * edits must keep string and runs in step. Observers are called directly, before a front cut but
 * after any other change.
 */
#include "output/rich_text.h"

#include <algorithm>

#include "core/charset.h"

namespace bw {

TextStyle RichText::StyleAt(std::size_t pos) const {
  // Finds the first run starting after `pos`; the one before it holds `pos`. With runs at 0 and 5,
  // position 4 gives the first and 5 the second.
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
  // The view points into text_, so it is good only until the erase below.
  for (auto* observer : observers_) observer->OnFrontCut(std::u32string_view(text_).substr(0, count));
  text_.erase(0, count);
  // The run holding the new first character starts at 0; runs wholly cut go.
  auto keep = std::upper_bound(runs_.begin(), runs_.end(), count,
                               [](std::size_t p, const Run& run) { return p < run.start; });
  if (keep != runs_.begin()) --keep;
  runs_.erase(runs_.begin(), keep);
  // Cutting 7 from runs at 0, 5 and 10 drops the first and moves the others to 0 and 3.
  for (auto& run : runs_) run.start = run.start > count ? run.start - count : 0;
  // A full cut leaves the last run behind, and a later Append in another style would add a second
  // one at 0.
  if (text_.empty()) runs_.clear();
}

void RichText::KeepWithin(std::size_t limit, bool wholeLines) {
  if (limit == 0 || text_.size() <= limit) return;
  // With a limit of 1000 and 1001 characters, 201 go and 800 stay. The cut is at least 1, so the
  // look at `cut - 1` stays in range.
  std::size_t cut = text_.size() - limit * 4 / 5;
  if (wholeLines && text_[cut - 1] != U'\n') {
    // Only up to the end of the text that would remain: a line longer than that is cut inside.
    const std::size_t lineEnd = text_.find(U'\n', cut);
    if (lineEnd != std::u32string::npos && lineEnd + 1 < text_.size()) cut = lineEnd + 1;
  }
  DeleteFront(cut);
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

// The pointer is not owned; an observer must be removed before it is destroyed.
void RichText::AddObserver(RichTextObserver* observer) { observers_.push_back(observer); }

void RichText::RemoveObserver(RichTextObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

}  // namespace bw
