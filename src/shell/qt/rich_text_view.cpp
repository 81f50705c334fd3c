#include "shell/qt/rich_text_view.h"

#include <QApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "core/charset.h"
#include "output/link_finder.h"
#include "shell/ports.h"

namespace bw {
namespace {

// `windowBackground` is what shows behind a run without a background of its own, and what
// inverse text takes as its colour then.
QTextCharFormat FormatOf(TextStyle style, const QColor& windowBackground) {
  QTextCharFormat format;
  QColor foreground = QColor::fromRgb(static_cast<QRgb>(style.color));
  format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
  if (style.underline) format.setFontUnderline(true);
  if (style.hasBackground || style.inverse) {
    QColor background = style.hasBackground ? QColor::fromRgb(static_cast<QRgb>(style.background)) : windowBackground;
    if (style.inverse) std::swap(foreground, background);
    format.setBackground(background);
  }
  format.setForeground(foreground);
  return format;
}

// The document positions that `text` takes once shown: CRs are not shown, and a character
// outside the Basic Multilingual Plane takes two (a surrogate pair).
int ShownCount(std::u32string_view text) {
  std::size_t count = 0;
  for (char32_t c : text) count += c == U'\r' ? 0 : c > 0xFFFF ? 2 : 1;
  return static_cast<int>(count);
}

}  // namespace

RichTextView::RichTextView(RichText& model, QWidget* parent) : QPlainTextEdit(parent), model_(model) {
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // The design's Lucida Console, else the nearest fixed-pitch font a Linux desktop has.
  QFont font;
  font.setFamilies({"Lucida Console", "DejaVu Sans Mono", "Liberation Mono", "Noto Sans Mono", "Monospace"});
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSizeF(9.75);
  setFont(font);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, Qt::black);
  pal.setColor(QPalette::Text, Qt::white);
  setPalette(pal);
  viewport()->setMouseTracking(true);  // the hand over a link
  newTextBar_ = new QLabel(this);
  newTextBar_->setObjectName("newTextBar");
  newTextBar_->setAutoFillBackground(true);
  newTextBar_->setStyleSheet("QLabel { background: #303060; color: white; padding: 1px 6px; }");
  newTextBar_->setCursor(Qt::PointingHandCursor);
  newTextBar_->setToolTip("Follow the newest text (End)");
  newTextBar_->hide();
  newTextBar_->installEventFilter(this);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &RichTextView::OnScrolled);
  connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &RichTextView::OnRangeChanged);
  // The view's own page and line steps move it without telling valueChanged: looked at once
  // the step is done.
  connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
    QTimer::singleShot(0, this, [this] { OnScrolled(verticalScrollBar()->value()); });
  });
  model_.AddObserver(this);
  for (std::size_t pos = 0; pos < model_.Length();) {
    // Mirror what the model holds already, run by run.
    const TextStyle style = model_.StyleAt(pos);
    std::size_t end = pos + 1;
    while (end < model_.Length() && model_.StyleAt(end) == style) ++end;
    OnAppended(std::u32string_view(model_.Text()).substr(pos, end - pos), style);
    pos = end;
  }
}

RichTextView::~RichTextView() { model_.RemoveObserver(this); }

QString RichTextView::Displayed(std::u32string_view text) {
  QString out;
  out.reserve(static_cast<qsizetype>(text.size()));
  for (char32_t c : text) {
    if (c == U'\r') continue;
    if (c > 0xFFFF) {
      out.append(QString::fromUcs4(&c, 1));
    } else {
      out.append(QChar(static_cast<char16_t>(c)));
    }
  }
  return out;
}

QString RichTextView::Displayed(std::string_view bytes) { return Displayed(DecodeCp1252(bytes)); }

void RichTextView::OnAppended(std::u32string_view text, TextStyle style) {
  if (text.empty()) return;
  if (!pending_.empty() && pending_.back().style == style) {
    pending_.back().text.append(text);
  } else {
    pending_.push_back({std::u32string(text), style});
  }
  ScheduleFlush();
}

void RichTextView::ScheduleFlush() {
  if (flushScheduled_) return;
  flushScheduled_ = true;
  // Under a flood every insert lays out and repaints: once a frame is all the eye can see,
  // and the rest of the time goes to reading the stream.
  constexpr qint64 kFrameMs = 16;
  const qint64 since = sinceFlush_.isValid() ? sinceFlush_.elapsed() : kFrameMs;
  const int wait = since >= kFrameMs ? 0 : static_cast<int>(kFrameMs - since);
  QTimer::singleShot(wait, this, [this] { Insert(kMostPerTurn); });
}

void RichTextView::Flush() { Insert(std::u32string::npos); }

void RichTextView::Insert(std::size_t most) {
  flushScheduled_ = false;
  if (pending_.empty()) return;
  sinceFlush_.start();
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  cursor.movePosition(QTextCursor::End);
  const int end = cursor.position();
  // Where the player left the view counts, however it got there.
  OnScrolled(verticalScrollBar()->value());
  const bool wasFollowing = following_;
  const QColor windowBackground = palette().color(QPalette::Base);
  adjusting_ = true;  // the range grows; that is no scrolling of the player's
  for (std::size_t room = most; room > 0 && !pending_.empty();) {
    PendingRun& run = pending_.front();
    const std::size_t take = std::min(run.text.size(), room);
    const std::u32string_view piece = std::u32string_view(run.text).substr(0, take);
    cursor.insertText(Displayed(piece), FormatOf(run.style, windowBackground));
    shownLength_ += take;
    room -= take;
    if (!wasFollowing) CountArrivedLines(piece);
    if (take == run.text.size()) pending_.pop_front();
    else run.text.erase(0, take);
  }
  adjusting_ = false;
  cursor.endEditBlock();
  MarkLinks(end);
  if (following_) ScrollToEnd();
  else ShowNewTextBar();
  // The rest goes in at the next turn: the keys and the socket are looked at in between.
  if (!pending_.empty()) ScheduleFlush();
}

void RichTextView::OnFrontCut(std::u32string_view removed) {
  // First what the document shows, then what has not been inserted yet.
  const std::size_t fromDocument = std::min(removed.size(), shownLength_);
  const int shown = ShownCount(removed.substr(0, fromDocument));
  if (shown > 0) {
    // A player reading further up keeps the same lines in view: the view moves up by the
    // lines cut above it.
    OnScrolled(verticalScrollBar()->value());
    const std::u32string_view cut = removed.substr(0, fromDocument);
    const int cutBlocks = static_cast<int>(std::count(cut.begin(), cut.end(), U'\n'));
    const QTextBlock top = firstVisibleBlock();
    const int topBlock = top.blockNumber();
    const int linesIntoTop = verticalScrollBar()->value() - top.firstLineNumber();
    adjusting_ = true;
    // One jump to the end of the cut: stepping character by character lays each one out, and
    // steps over a letter with its combining marks as one.
    QTextCursor cursor(document());
    cursor.setPosition(shown, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (following_) {
      ScrollToEnd();
    } else {
      const QTextBlock kept = document()->findBlockByNumber(std::max(0, topBlock - cutBlocks));
      const int line = topBlock >= cutBlocks ? kept.firstLineNumber() + std::max(0, linesIntoTop) : 0;
      verticalScrollBar()->setValue(line);
    }
    adjusting_ = false;
  }
  shownLength_ -= fromDocument;
  std::size_t fromPending = removed.size() - fromDocument;
  while (fromPending > 0 && !pending_.empty()) {
    auto& run = pending_.front();
    if (run.text.size() <= fromPending) {
      fromPending -= run.text.size();
      pending_.pop_front();
    } else {
      run.text.erase(0, fromPending);
      fromPending = 0;
    }
  }
}

void RichTextView::OnCleared() {
  pending_.clear();
  shownLength_ = 0;
  adjusting_ = true;
  clear();
  adjusting_ = false;
  FollowNewest();  // nothing is left to read further up
}

void RichTextView::OnRestyled(TextStyle style) {
  Flush();
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.setCharFormat(FormatOf(style, palette().color(QPalette::Base)));
}

// Scrollback.

void RichTextView::ScrollToEnd() {
  adjusting_ = true;
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
  adjusting_ = false;
}

void RichTextView::FollowNewest() {
  following_ = true;
  linesBelow_ = 0;
  newTextBar_->hide();
  ScrollToEnd();
}

void RichTextView::OnScrolled(int value) {
  if (adjusting_) return;
  // The player's own scrolling: at the bottom the view follows again, anywhere else it stays.
  if (value >= verticalScrollBar()->maximum()) {
    FollowNewest();
  } else {
    following_ = false;
  }
}

// The range changes with new text, cuts and a new width; the end stays in view while followed.
void RichTextView::OnRangeChanged() {
  if (following_) ScrollToEnd();
}

void RichTextView::CountArrivedLines(std::u32string_view text) {
  linesBelow_ += static_cast<int>(std::count(text.begin(), text.end(), U'\n'));
}

void RichTextView::ShowNewTextBar() {
  if (linesBelow_ == 0) return;
  newTextBar_->setText(linesBelow_ == 1 ? QString("1 new line below") : QString("%1 new lines below").arg(linesBelow_));
  newTextBar_->adjustSize();
  PlaceNewTextBar();
  newTextBar_->show();
  newTextBar_->raise();
}

// In the bottom right corner of the text area, clear of the scroll bar.
void RichTextView::PlaceNewTextBar() {
  const QRect area = viewport()->geometry();
  newTextBar_->move(area.right() - newTextBar_->width() - 4, area.bottom() - newTextBar_->height() - 2);
}

// Lines wrap anew at the new width: a view that followed the newest text shows it again, also
// once the lines are laid out, which may happen only after this event.
void RichTextView::resizeEvent(QResizeEvent* event) {
  if (!adjusting_) OnScrolled(verticalScrollBar()->value());
  QPlainTextEdit::resizeEvent(event);
  if (following_) {
    ScrollToEnd();
    QTimer::singleShot(0, this, [this] {
      if (following_) ScrollToEnd();
    });
  }
  PlaceNewTextBar();
}

bool RichTextView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == newTextBar_ && event->type() == QEvent::MouseButtonRelease) {
    FollowNewest();
    return true;
  }
  return QPlainTextEdit::eventFilter(watched, event);
}

// Keys: End follows the newest text; a printable key goes to the typing target.

void RichTextView::keyPressEvent(QKeyEvent* event) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
  if (event->key() == Qt::Key_End && mods == Qt::NoModifier) {
    FollowNewest();
    event->accept();
    return;
  }
  const QString text = event->text();
  const bool printable = !text.isEmpty() && text.at(0).isPrint();
  if (typingTarget_ != nullptr && printable && mods == Qt::NoModifier) {
    typingTarget_->setFocus(Qt::OtherFocusReason);
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), text, event->isAutoRepeat(), static_cast<ushort>(event->count()));
    QApplication::sendEvent(typingTarget_, &copy);
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

// Font size: the window only asks; the main window sizes every output window alike.

void RichTextView::wheelEvent(QWheelEvent* event) {
  if (event->modifiers() & Qt::ControlModifier) {
    const int delta = event->angleDelta().y();
    if (delta != 0) emit zoomRequested(delta > 0 ? 1 : -1);
    event->accept();
    return;
  }
  QPlainTextEdit::wheelEvent(event);
}

void RichTextView::SetFontPoints(double points) {
  QFont f = font();
  if (f.pointSizeF() == points) return;
  f.setPointSizeF(points);
  setFont(f);
  // The scroll range counts wrapped lines, and a line is counted anew only when it is laid out
  // again, which the view does lazily for what it paints. Lines that wrap differently at the new
  // size would otherwise keep their old count, and the newest lines lie below the range's end.
  // One full layout after the last of several quick steps (a turn of the wheel) is enough.
  if (!relayoutScheduled_) {
    relayoutScheduled_ = true;
    QTimer::singleShot(0, this, [this] { RelayoutAll(); });
  }
  if (following_) ScrollToEnd();
}

void RichTextView::RelayoutAll() {
  relayoutScheduled_ = false;
  if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document()->documentLayout())) {
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) layout->ensureBlockLayout(block);
  }
  QResizeEvent sameSize(size(), size());  // the range is worked out again on a resize
  QApplication::sendEvent(this, &sameSize);
  if (following_) ScrollToEnd();
}

// Links.

void RichTextView::MarkLinks(int from) {
  for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
    // A line that grows piece by piece is searched again only near its end, never whole.
    const int blockStart = block.position();
    const int scanFrom = std::max(blockStart, from - static_cast<int>(kMaxLinkLength));
    QString line;
    if (scanFrom == blockStart) {
      line = block.text();
    } else {
      QTextCursor tail(document());
      tail.setPosition(scanFrom);
      tail.setPosition(blockStart + block.length() - 1, QTextCursor::KeepAnchor);
      line = tail.selectedText();
    }
    const std::u16string_view text(reinterpret_cast<const char16_t*>(line.utf16()), static_cast<std::size_t>(line.size()));
    for (const LinkSpan& link : FindLinks(text)) {
      const int at = scanFrom + static_cast<int>(link.start);
      const int length = static_cast<int>(link.length);
      QTextCursor cursor(document());
      cursor.setPosition(at);
      cursor.setPosition(at + length, QTextCursor::KeepAnchor);
      QTextCharFormat format;
      format.setAnchor(true);
      format.setAnchorHref(line.mid(static_cast<int>(link.start), length));
      format.setFontUnderline(true);
      cursor.mergeCharFormat(format);
    }
  }
}

void RichTextView::mousePressEvent(QMouseEvent* event) {
  pressedLink_ = event->button() == Qt::LeftButton ? anchorAt(event->position().toPoint()) : QString();
  QPlainTextEdit::mousePressEvent(event);
}

void RichTextView::mouseMoveEvent(QMouseEvent* event) {
  const bool overLink = !anchorAt(event->position().toPoint()).isEmpty();
  viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
  QPlainTextEdit::mouseMoveEvent(event);
}

// A click opens the link it began and ended on; a drag that selects text opens nothing.
void RichTextView::mouseReleaseEvent(QMouseEvent* event) {
  QPlainTextEdit::mouseReleaseEvent(event);
  const QString link = std::exchange(pressedLink_, QString());
  if (event->button() != Qt::LeftButton || link.isEmpty() || textCursor().hasSelection()) return;
  if (anchorAt(event->position().toPoint()) != link || linkOpener_ == nullptr) return;
  linkOpener_->OpenLink(link.toStdString());
}

}  // namespace bw
