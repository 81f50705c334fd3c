#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QString>
#include <deque>
#include <string>

#include "output/rich_text.h"

namespace bw {

// A read-only output window that mirrors one RichText. Appends are gathered and inserted
// at the end of the event-loop turn, at most once a frame (16 ms) under a flood, and text cut before it was ever inserted is never inserted; a
// cut, clear or restyle touches only what it must. CR LF and a lone LF show as a line break,
// a lone CR shows nothing.
class RichTextView : public QPlainTextEdit, public RichTextObserver {
  Q_OBJECT

 public:
  RichTextView(RichText& model, QWidget* parent = nullptr);
  ~RichTextView() override;

  // Inserts what is waiting now instead of at the end of the event-loop turn.
  void Flush();

  // Text as this view shows it.
  static QString Displayed(std::u32string_view text);
  // Bytes of the single-byte charset as this view shows them.
  static QString Displayed(std::string_view bytes);

  void OnAppended(std::u32string_view text, TextStyle style) override;
  void OnFrontCut(std::u32string_view removed) override;
  void OnCleared() override;
  void OnRestyled(TextStyle style) override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct PendingRun {
    std::u32string text;
    TextStyle style;
  };
  void ScheduleFlush();

  RichText& model_;
  std::deque<PendingRun> pending_;
  std::size_t shownLength_ = 0;  // model characters already in the document
  bool flushScheduled_ = false;
  QElapsedTimer sinceFlush_;  // started at the first flush
};

}  // namespace bw
