/*
 * Turns stored bytes into the text of edit boxes and back, and supplies the placed labels, boxes,
 * buttons and file list that editor pages are built from. Text goes out through one function and
 * returns through its partner, so CR LF becomes a bare line feed in the box and CR LF again on the
 * way back. The two SetIfChanged overloads and EditorList compare shown text first and leave a
 * widget alone when nothing differs.
 */
#include "shell/qt/editor_widgets.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include "core/charset.h"
#include "core/utf8.h"
#include "core/text.h"
#include "shell/qt/twips.h"

namespace bw {
namespace {

constexpr int kTabRow = 360;
constexpr int kButtonHeight = 375;

}  // namespace

// Line ends are changed while the text is still bytes, then every byte is decoded. EditorBytes
// undoes this in the opposite order, so a lone line feed in the input also returns as CR LF.
QString EditorText(const std::string& bytes) { return QString::fromStdU32String(DecodeCp1252(Replace(bytes, kCrLf, "\n"))); }

std::string EditorBytes(const QString& text) { return Replace(EncodeCp1252(text.toStdU32String()), "\n", kCrLf); }

QString Utf8BoxText(const std::string& utf8) {
  const std::string text = Replace(utf8, kCrLf, "\n");
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string BoxUtf8(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return Replace(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())), "\n", kCrLf);
}

// Validity is tested first because fromUtf8 would put replacement characters in place of bad
// bytes, and the name could not be told from the text any more.
QString FileNameText(const std::string& name) {
  if (!IsValidUtf8(name)) return QString::fromStdU32String(DecodeCp1252(name));
  return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QFont ToolsFont(const QStringList& families) {
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSizeF(8.25);
  return font;
}

void PlaceOnPage(QWidget* widget, int left, int top, int width, int height) {
  // The row of tabs is taken off the top: a design top of 600 lands at 240 on the page itself.
  PlaceInTwips(widget, left, top - kTabRow, width, height);
}

QLabel* AddLabel(const char* text, int left, int top, int width, int height, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  PlaceOnPage(label, left, top, width, height);
  return label;
}

QPlainTextEdit* AddTextBox(const char* name, const char* accessibleName, const QFont& font, QWidget* parent) {
  auto* box = new QPlainTextEdit(parent);
  box->setObjectName(name);
  box->setAccessibleName(accessibleName);
  box->setFont(font);
  box->setLineWrapMode(QPlainTextEdit::NoWrap);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  box->setTabChangesFocus(true);
  return box;
}

QPushButton* AddButton(const char* caption, const char* name, int left, int top, int width, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  PlaceOnPage(button, left, top, width, kButtonHeight);
  return button;
}

void FitCaption(QPushButton* button) {
  QFont font = button->font();
  const int room = button->width() - 6;
  // The access key mark takes no room on the button, so "&Save" is measured as "Save".
  const QString caption = QString(button->text()).remove('&');
  bool changed = false;
  // Half a point goes at each step while the size is above 6, so 8.25 can end at 5.75 but no
  // lower.
  while (font.pointSizeF() > 6.0 && QFontMetrics(font).horizontalAdvance(caption) > room) {
    font.setPointSizeF(font.pointSizeF() - 0.5);
    changed = true;
  }
  if (changed) button->setFont(font);
}

void SetIfChanged(QLineEdit* box, const std::string& name) {
  const QString text = FileNameText(name);
  if (box->text() != text) box->setText(text);  // setText raises no textEdited
}

void SetIfChanged(QPlainTextEdit* box, const std::string& utf8) {
  const QString text = Utf8BoxText(utf8);
  // Unlike QLineEdit's textEdited, this box's textChanged also fires for text set by code, so its
  // signals are blocked during the change.
  const QSignalBlocker quiet(box);
  if (box->toPlainText() != text) box->setPlainText(text);
}

int EditorList::SelectedRow() const {
  const auto items = selectedItems();
  return items.isEmpty() ? -1 : row(items.first());
}

void EditorList::ShowNames(const std::vector<std::string>& names) {
  QStringList shown;
  for (const auto& name : names) shown.append(FileNameText(name));
  QStringList current;
  for (int i = 0; i < count(); ++i) current.append(item(i)->text());
  if (shown == current) return;
  const int selected = SelectedRow();
  // The text is copied out before clear() deletes the items. The selection then follows the name,
  // not the row: with "b" chosen in a, b, a new list a, aa, b selects row 2.
  const QString kept = selected >= 0 ? item(selected)->text() : QString();
  clear();
  addItems(shown);
  if (const int row = kept.isEmpty() ? -1 : static_cast<int>(shown.indexOf(kept)); row >= 0) setCurrentRow(row);
}

void EditorList::mouseDoubleClickEvent(QMouseEvent* event) {
  QListWidget::mouseDoubleClickEvent(event);
  // The base class goes first so that the selection is settled before it is read; -1 is passed on
  // when nothing is selected.
  if (event->button() == Qt::LeftButton && onOpen) onOpen(SelectedRow());
}

void EditorList::keyPressEvent(QKeyEvent* event) {
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onOpen) {
    onOpen(SelectedRow());
    return;
  }
  QListWidget::keyPressEvent(event);
}

}  // namespace bw
