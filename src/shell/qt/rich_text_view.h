#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <vector>

#include "output/rich_text.h"

namespace bw {

// A read-only output window that mirrors one RichText. Appends are gathered and inserted
// once per event-loop turn; a cut, clear or restyle touches only what it must. CR LF and a
// lone LF show as a line break, a lone CR shows nothing, bytes go through Windows-1252.
class RichTextView : public QPlainTextEdit, public RichTextObserver {
  Q_OBJECT

 public:
  RichTextView(RichText& model, QWidget* parent = nullptr);
  ~RichTextView() override;

  // Inserts what is waiting now instead of at the end of the event-loop turn.
  void Flush();

  // The model's text as this view shows it.
  static QString Displayed(std::string_view bytes);

  void OnAppended(std::string_view text, TextStyle style) override;
  void OnFrontCut(std::string_view removed) override;
  void OnCleared() override;
  void OnRestyled(TextStyle style) override;

 private:
  struct PendingRun {
    QString text;
    TextStyle style;
  };
  void ScheduleFlush();

  RichText& model_;
  std::vector<PendingRun> pending_;
  bool flushScheduled_ = false;
};

}  // namespace bw
