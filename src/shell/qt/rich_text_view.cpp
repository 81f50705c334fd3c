#include "shell/qt/rich_text_view.h"

#include <QFont>
#include <QScrollBar>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "core/charset.h"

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
  QTimer::singleShot(wait, this, [this] { Flush(); });
}

void RichTextView::Flush() {
  flushScheduled_ = false;
  if (pending_.empty()) return;
  sinceFlush_.start();
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  cursor.movePosition(QTextCursor::End);
  const QColor windowBackground = palette().color(QPalette::Base);
  for (const auto& run : pending_) {
    cursor.insertText(Displayed(run.text), FormatOf(run.style, windowBackground));
    shownLength_ += run.text.size();
  }
  cursor.endEditBlock();
  pending_.clear();
  // The newest text is always brought into view.
  verticalScrollBar()->setValue(verticalScrollBar()->maximum());
}

// Lines wrap anew at the new width, and the scroll position, counted in lines, no longer
// reaches the end: a view that showed the newest text shows it again once the lines are laid
// out, which may happen only after this event.
void RichTextView::resizeEvent(QResizeEvent* event) {
  QScrollBar* bar = verticalScrollBar();
  const bool atEnd = bar->value() == bar->maximum();
  QPlainTextEdit::resizeEvent(event);
  if (!atEnd) return;
  bar->setValue(bar->maximum());
  QTimer::singleShot(0, this, [this] { verticalScrollBar()->setValue(verticalScrollBar()->maximum()); });
}

void RichTextView::OnFrontCut(std::u32string_view removed) {
  // First what the document shows, then what has not been inserted yet.
  const std::size_t fromDocument = std::min(removed.size(), shownLength_);
  const int shown = ShownCount(removed.substr(0, fromDocument));
  if (shown > 0) {
    // One jump to the end of the cut: stepping character by character lays each one out, and
    // steps over a letter with its combining marks as one.
    QTextCursor cursor(document());
    cursor.setPosition(shown, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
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
  clear();
}

void RichTextView::OnRestyled(TextStyle style) {
  Flush();
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.setCharFormat(FormatOf(style, palette().color(QPalette::Base)));
}

}  // namespace bw
