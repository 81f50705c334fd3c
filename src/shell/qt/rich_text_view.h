#pragma once

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QString>
#include <deque>
#include <string>

#include "output/rich_text.h"

class QLabel;

namespace bw {

class LinkOpener;

// A read-only output window that mirrors one RichText. Appends are gathered and inserted
// at the end of the event-loop turn, at most once a frame (16 ms) under a flood, and text cut before it was ever inserted is never inserted; a
// cut, clear or restyle touches only what it must. CR LF and a lone LF show as a line break,
// a lone CR shows nothing.
//
// New text brings the view to the end only while it is at the end: a player reading further
// up keeps their place, and a bar at the bottom counts the lines that came in below. End,
// scrolling to the bottom or a click on the bar follow the newest text again. Web addresses
// show as links and open, through the LinkOpener, on a click only.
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

  // Scrollback: whether new text is followed, and the lines that came in below meanwhile.
  bool following() const { return following_; }
  int linesBelow() const { return linesBelow_; }
  void FollowNewest();
  // Links open through `opener`; without one they show but do nothing.
  void SetLinkOpener(LinkOpener* opener) { linkOpener_ = opener; }
  // Printable keys typed here go on to `target` (the input line), which takes the focus.
  void SetTypingTarget(QWidget* target) { typingTarget_ = target; }
  void SetFontPoints(double points);

 signals:
  // Ctrl and the wheel: +1 a step larger, -1 a step smaller.
  void zoomRequested(int steps);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnScrolled(int value);
  void OnRangeChanged();
  void ScrollToEnd();
  void RelayoutAll();
  void CountArrivedLines(std::u32string_view text);
  void ShowNewTextBar();
  void PlaceNewTextBar();
  // Marks the web addresses in the document from `from` (a document position) to its end.
  void MarkLinks(int from);

  struct PendingRun {
    std::u32string text;
    TextStyle style;
  };
  void ScheduleFlush();
  // Inserts up to `most` waiting characters, oldest first.
  void Insert(std::size_t most);
  // What one turn of the event loop inserts at most: a window of two million characters
  // filled in one go would hold up the keys for a good part of a second.
  static constexpr std::size_t kMostPerTurn = 256 * 1024;

  RichText& model_;
  std::deque<PendingRun> pending_;
  std::size_t shownLength_ = 0;  // model characters already in the document
  bool flushScheduled_ = false;
  bool relayoutScheduled_ = false;  // after a change of font size
  QElapsedTimer sinceFlush_;  // started at the first flush

  bool following_ = true;
  bool adjusting_ = false;  // our own scrolling, not the player's
  int linesBelow_ = 0;
  QLabel* newTextBar_ = nullptr;
  LinkOpener* linkOpener_ = nullptr;
  QString pressedLink_;
  QWidget* typingTarget_ = nullptr;
};

}  // namespace bw
