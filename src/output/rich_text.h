#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/rgb.h"

namespace bw {

// How a run of text looks. The classic rules give only a colour and bold; full colour adds a
// background (else the window's own shows), underline and inverse (the view swaps the two
// colours). Packed into eight bytes, so that a run costs what it did with colour and bold.
struct TextStyle {
  Rgb color = MakeRgb(255, 255, 255);
  bool bold : 1 = false;
  bool underline : 1 = false;
  bool inverse : 1 = false;
  bool hasBackground : 1 = false;
  Rgb background : 24 = 0;  // 0 when there is none
  bool operator==(const TextStyle&) const = default;
};
static_assert(sizeof(TextStyle) == 8);

// What plain text in an output window looks like: the debug trace writes in it.
inline constexpr TextStyle kPlainStyle{};

// Told of every change to a RichText, so a view can mirror it without re-reading the model.
class RichTextObserver {
 public:
  virtual ~RichTextObserver() = default;
  virtual void OnAppended(std::u32string_view text, TextStyle style) = 0;
  // Called before the characters go, with the text that is cut.
  virtual void OnFrontCut(std::u32string_view removed) = 0;
  virtual void OnCleared() = 0;
  // Every character now has the one given style.
  virtual void OnRestyled(TextStyle style) = 0;
};

// The text of one output window as the characters it shows (bytes already turned into their
// characters, box-drawing bytes possibly into line-drawing characters), in runs of one colour
// and bold state (and, with full colour, background, underline and inverse). Every character
// counts, CR and LF included.
class RichText {
 public:
  std::size_t Length() const { return text_.size(); }
  const std::u32string& Text() const { return text_; }
  TextStyle StyleAt(std::size_t pos) const;
  std::size_t RunCount() const { return runs_.size(); }

  void Append(std::u32string_view text, TextStyle style);
  // Appends bytes as the single-byte charset's characters.
  void AppendBytes(std::string_view bytes, TextStyle style);
  void DeleteFront(std::size_t count);
  // A text longer than `limit` loses its front, so that four fifths of the limit remain: a
  // window is cut seldom and a fifth at a time. A limit of 0 keeps everything. With
  // `wholeLines` the cut goes on to the end of the line it falls in, so the window starts with
  // a whole line (unless that line alone is longer than what would remain).
  void KeepWithin(std::size_t limit, bool wholeLines = false);
  void Clear();
  void SetWholeStyle(TextStyle style);

  void AddObserver(RichTextObserver* observer);
  void RemoveObserver(RichTextObserver* observer);

 private:
  struct Run {
    std::size_t start;  // position of the run's first character
    TextStyle style;
  };
  std::u32string text_;
  std::vector<Run> runs_;
  std::vector<RichTextObserver*> observers_;
};

}  // namespace bw
