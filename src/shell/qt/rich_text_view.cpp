#include "shell/qt/rich_text_view.h"

#include <QFont>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <algorithm>

#include "core/charset.h"

namespace bw {
namespace {

QTextCharFormat FormatOf(TextStyle style) {
  QTextCharFormat format;
  format.setForeground(QColor::fromRgb(static_cast<QRgb>(style.color)));
  format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
  return format;
}

}  // namespace

RichTextView::RichTextView(RichText& model, QWidget* parent) : QPlainTextEdit(parent), model_(model) {
  setReadOnly(true);
  setUndoRedoEnabled(false);
  setLineWrapMode(QPlainTextEdit::WidgetWidth);
  QFont font("Lucida Console");
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSizeF(9.75);
  setFont(font);
  QPalette pal = palette();
  pal.setColor(QPalette::Base, Qt::black);
  pal.setColor(QPalette::Text, Qt::white);
  setPalette(pal);
  model_.AddObserver(this);
  if (model_.Length() > 0) OnAppended(model_.Text(), model_.StyleAt(0));
}

RichTextView::~RichTextView() { model_.RemoveObserver(this); }

QString RichTextView::Displayed(std::string_view bytes) {
  QString out;
  out.reserve(static_cast<qsizetype>(bytes.size()));
  for (char c : bytes) {
    if (c == '\r') continue;
    // Every character of the charset lies in the Basic Multilingual Plane.
    out.append(QChar(static_cast<char16_t>(Cp1252ToUnicode(static_cast<unsigned char>(c)))));
  }
  return out;
}

void RichTextView::OnAppended(std::string_view text, TextStyle style) {
  QString shown = Displayed(text);
  if (shown.isEmpty()) return;
  if (!pending_.empty() && pending_.back().style == style) {
    pending_.back().text.append(shown);
  } else {
    pending_.push_back({std::move(shown), style});
  }
  ScheduleFlush();
}

void RichTextView::ScheduleFlush() {
  if (flushScheduled_) return;
  flushScheduled_ = true;
  QTimer::singleShot(0, this, [this] { Flush(); });
}

void RichTextView::Flush() {
  flushScheduled_ = false;
  if (pending_.empty()) return;
  QScrollBar* bar = verticalScrollBar();
  QTextCursor cursor(document());
  cursor.beginEditBlock();
  cursor.movePosition(QTextCursor::End);
  for (const auto& run : pending_) cursor.insertText(run.text, FormatOf(run.style));
  cursor.endEditBlock();
  pending_.clear();
  // The newest text is always brought into view.
  bar->setValue(bar->maximum());
}

void RichTextView::OnFrontCut(std::string_view removed) {
  Flush();  // the cut counts from the start of everything appended so far
  const auto shownCount = static_cast<int>(removed.size() - static_cast<std::size_t>(std::count(removed.begin(), removed.end(), '\r')));
  if (shownCount <= 0) return;
  QTextCursor cursor(document());
  cursor.movePosition(QTextCursor::Start);
  cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, shownCount);
  cursor.removeSelectedText();
}

void RichTextView::OnCleared() {
  pending_.clear();
  clear();
}

void RichTextView::OnRestyled(TextStyle style) {
  Flush();
  QTextCursor cursor(document());
  cursor.select(QTextCursor::Document);
  cursor.setCharFormat(FormatOf(style));
}

}  // namespace bw
