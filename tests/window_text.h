#pragma once

#include <string>

#include "core/charset.h"
#include "output/rich_text.h"
#include "output/window_state.h"

namespace bw::testing {

// A window's text as bytes of the single-byte charset (line-drawing characters become "?").
inline std::string Shown(const RichText& window) { return EncodeCp1252(window.Text()); }

// What a window shows besides the client's own lines (connected, not sent ...), which are the
// only text in kLocalStyle: for checks of the game's text and the player's echoes.
inline std::u32string GameText(const RichText& window) {
  std::u32string text;
  for (std::size_t i = 0; i < window.Length(); ++i) {
    if (!(window.StyleAt(i) == kLocalStyle)) text.push_back(window.Text()[i]);
  }
  return text;
}
inline std::string GameShown(const RichText& window) { return EncodeCp1252(GameText(window)); }

// Everything ever appended to a window since its last clear, front cuts ignored: the whole
// trace of a session, which the debug window itself keeps only the end of.
class AppendRecorder : public RichTextObserver {
 public:
  explicit AppendRecorder(RichText& window) : window_(window) { window_.AddObserver(this); }
  ~AppendRecorder() override { window_.RemoveObserver(this); }
  AppendRecorder(const AppendRecorder&) = delete;
  AppendRecorder& operator=(const AppendRecorder&) = delete;

  std::string Text() const { return EncodeCp1252(text_); }
  void OnAppended(std::u32string_view text, TextStyle) override { text_.append(text); }
  void OnFrontCut(std::u32string_view) override {}
  void OnCleared() override { text_.clear(); }
  void OnRestyled(TextStyle) override {}

 private:
  RichText& window_;
  std::u32string text_;
};

}  // namespace bw::testing
