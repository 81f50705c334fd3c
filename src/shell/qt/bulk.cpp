/*
 * Builds the dialog once in its constructor and turns each way of closing it into a flag the
 * caller reads afterwards. Closing only hides the dialog and leaves the text box untouched, so the
 * text can be read after it closes.
 */
#include "shell/qt/bulk.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include "shell/qt/editor_widgets.h"
#include "shell/qt/twips.h"

namespace bw {
namespace {

// Design sizes in twips.
constexpr int kClientWidth = 7200;
constexpr int kClientHeight = 4320;

}  // namespace

Bulk::Bulk(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("Bulk");
  setWindowTitle("Bulk");
  setFixedSize(TwipsToPixels(this, kClientWidth), TwipsToPixels(this, kClientHeight));

  text_ = new QPlainTextEdit(this);
  text_->setObjectName("TXT_Bulk");
  text_->setAccessibleName("Command lines");
  QFont courier;
  courier.setFamilies({"Courier New", "Liberation Mono", "DejaVu Sans Mono"});
  courier.setStyleHint(QFont::TypeWriter);
  courier.setPointSizeF(9.75);
  text_->setFont(courier);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves the focus on to the buttons, so it cannot type a tab character here.
  text_->setTabChangesFocus(true);
  PlaceInTwips(text_, 120, 120, 6960, 3480);

  // Enter belongs to the box (a line break); the buttons are reached by click or access key.
  auto* send = new QPushButton("&Send", this);
  send->setObjectName("OKButton");
  // Push buttons in a QDialog are auto-default unless told otherwise, which would let Enter press
  // them.
  send->setAutoDefault(false);
  PlaceInTwips(send, 4440, 3780, 1215, 375);
  connect(send, &QPushButton::clicked, this, &Bulk::accept);
  auto* cancel = new QPushButton("&Cancel", this);
  cancel->setObjectName("CancelButton");
  cancel->setAutoDefault(false);
  PlaceInTwips(cancel, 5865, 3780, 1215, 375);
  connect(cancel, &QPushButton::clicked, this, &Bulk::reject);
}

std::string Bulk::Text() const { return EditorBytes(text_->toPlainText()); }
QString Bulk::TypedText() const { return text_->toPlainText(); }

void Bulk::SetText(const std::string& bytes) { text_->setPlainText(EditorText(bytes)); }

void Bulk::accept() {
  // Set before the base call, which emits accepted and finished, so a slot on those signals
  // already sees the new result.
  BulkResult = true;
  QDialog::accept();
}

// QDialog routes Escape and the close box here too, so they clear the flag just as the button
// does.
void Bulk::reject() {
  BulkResult = false;
  QDialog::reject();
}

}  // namespace bw
