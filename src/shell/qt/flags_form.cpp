/*
 * Builds a grid of check boxes over a FlagTable and keeps the two in step. A click writes 1 or 0
 * to the table, while a change in the table comes back through OnFlagChanged, which repaints one
 * box. The constructor uses that same method to give each box its first state and caption.
 */
#include "shell/qt/flags_form.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>

#include "shell/qt/rich_text_view.h"
#include "shell/qt/twips.h"

namespace bw {
namespace {

// Design sizes in twips.
constexpr int kClientWidth = 12300;
constexpr int kClientHeight = 7290;
constexpr int kColumns = 6;

// A label is shown as the language set it; "&" is no access key here.
QString Caption(const std::string& label) { return RichTextView::Displayed(label).replace('&', "&&"); }

}  // namespace

FlagsForm::FlagsForm(FlagTable& flags, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      flags_(flags) {
  setObjectName("FlagsForm");
  setWindowTitle("Flags");
  setModal(false);
  setFixedSize(TwipsToPixels(this, kClientWidth), TwipsToPixels(this, kClientHeight));
  for (int n = FlagTable::kLowest; n <= FlagTable::kHighest; ++n) {
    auto* box = new QCheckBox(this);
    box->setObjectName(QString("TRGFLAG%1").arg(n));
    // Boxes fill row by row: n = 13 gives row 2, column 1, so left 2160 and top 1080.
    const int row = n / kColumns;
    const int column = n % kColumns;
    PlaceInTwips(box, 120 + 2040 * column, 120 + 480 * row, 1935, 375);
    // clicked comes from the user's action and not from setChecked, so a repaint never writes back
    // to the table.
    connect(box, &QCheckBox::clicked, this, [this, n](bool checked) { flags_.SetValue(n, checked ? 1 : 0); });
    boxes_[static_cast<std::size_t>(n)] = box;
    // The box must already be in boxes_, where OnFlagChanged looks it up.
    OnFlagChanged(n);
  }
  auto* close = new QPushButton("Close", this);
  close->setObjectName("BTN_Close");
  close->setAutoDefault(false);
  PlaceInTwips(close, 10680, 6840, 1575, 375);
  // Escape, the frame's close box and "Close" all end in hide(): the flags stay as they are.
  connect(close, &QPushButton::clicked, this, &QDialog::hide);
  flags_.AddObserver(this);
}

// The table is still used here, so it must outlive the form.
FlagsForm::~FlagsForm() { flags_.RemoveObserver(this); }

void FlagsForm::Open() {
  show();
  raise();
  activateWindow();
}

void FlagsForm::OnFlagChanged(int n) {
  if (!FlagTable::InRange(n)) return;
  QCheckBox* box = boxes_[static_cast<std::size_t>(n)];
  if (box == nullptr) return;
  const QSignalBlocker quiet(box);
  // Any value other than 1 shows as unchecked.
  box->setChecked(flags_.Value(n) == 1);
  const QString caption = Caption(flags_.Label(n));
  if (box->text() != caption) box->setText(caption);
}

}  // namespace bw
