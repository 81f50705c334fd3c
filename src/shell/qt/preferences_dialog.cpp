/*
 * Shows a set of preferences in a form and hands back an edited copy, leaving the saving and
 * applying to the caller. The controls are filled once, in the constructor; Chosen() reads them
 * back and checks the colour, the one free-text field. Save closes the dialog only when that check
 * passes, and the caller then runs Chosen() again to get the values.
 */
#include "shell/qt/preferences_dialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QVBoxLayout>

namespace bw {
namespace {

QString ColourText(std::optional<Rgb> colour) { return QString::fromStdString(FormatEchoColour(colour)); }

}  // namespace

PreferencesDialog::PreferencesDialog(const Preferences& current, QWidget* parent) : QDialog(parent), base_(current) {
  setObjectName("Preferences");
  setWindowTitle("Preferences");

  limit_ = new QSpinBox(this);
  limit_->setObjectName("PrefMainWindowLimit");
  // The range comes before the value: a spin box clamps to the range it has at that moment, and
  // the default one ends at 99.
  limit_->setRange(static_cast<int>(Preferences::kMinMainWindowLimit), static_cast<int>(Preferences::kMaxMainWindowLimit));
  limit_->setSingleStep(1000);
  limit_->setGroupSeparatorShown(true);
  limit_->setSuffix(" characters");
  limit_->setValue(static_cast<int>(current.mainWindowLimit));
  limit_->setToolTip(QString("How much text the main window keeps before its oldest lines go (%1 is the classic length)")
                         .arg(Preferences::kClassicMainWindowLimit));

  echoColour_ = new QLineEdit(ColourText(current.echoColour), this);
  echoColour_->setObjectName("PrefEchoColour");
  echoColour_->setPlaceholderText("classic or #RRGGBB");
  echoColour_->setToolTip("The colour of your own commands in the main window; classic shows them like the game's text");
  auto* pick = new QPushButton("C&hoose...", this);
  pick->setObjectName("PrefEchoColourChoose");
  connect(pick, &QPushButton::clicked, this, &PreferencesDialog::ChooseColour);
  auto* classic = new QPushButton("C&lassic", this);
  classic->setObjectName("PrefEchoColourClassic");
  connect(classic, &QPushButton::clicked, this, [this] { echoColour_->setText("classic"); });
  auto* colourRow = new QHBoxLayout;
  colourRow->addWidget(echoColour_, 1);
  colourRow->addWidget(pick);
  colourRow->addWidget(classic);

  fontPoints_ = new QDoubleSpinBox(this);
  fontPoints_->setObjectName("PrefFontPoints");
  fontPoints_->setRange(Preferences::kMinFontPoints, Preferences::kMaxFontPoints);
  fontPoints_->setDecimals(2);
  fontPoints_->setSingleStep(0.25);
  fontPoints_->setSuffix(" points");
  // The box rounds to its two decimals, so a size of 9.126 would come back as 9.13 even if left
  // untouched.
  fontPoints_->setValue(current.fontPoints);
  fontPoints_->setToolTip("The size of the output windows' text; Ctrl and the wheel, Ctrl++ and Ctrl+- change it for now");

  historyMb_ = new QSpinBox(this);
  historyMb_->setObjectName("PrefHistoryMemory");
  historyMb_->setRange(static_cast<int>(Preferences::kMinHistoryMemoryMb), static_cast<int>(Preferences::kMaxHistoryMemoryMb));
  historyMb_->setSuffix(" MB");
  historyMb_->setValue(static_cast<int>(current.historyMemoryMb));
  historyMb_->setToolTip("The most memory the session's history may take");

  limit_->setAccessibleName("Main window length");
  echoColour_->setAccessibleName("Echo colour");
  fontPoints_->setAccessibleName("Font size");
  historyMb_->setAccessibleName("History memory");
  auto* form = new QFormLayout;
  form->addRow("Main window &length:", limit_);
  auto* colourLabel = new QLabel("&Echo colour:", this);
  colourLabel->setBuddy(echoColour_);  // a row of several controls has no buddy of its own
  form->addRow(colourLabel, colourRow);
  form->addRow("&Font size:", fontPoints_);
  form->addRow("&History memory:", historyMb_);

  problem_ = new QLabel(this);
  problem_->setObjectName("PrefProblem");
  problem_->setStyleSheet("QLabel { color: #a00000; }");
  problem_->setWordWrap(true);
  problem_->hide();

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Save)->setObjectName("PrefSave");
  buttons->button(QDialogButtonBox::Cancel)->setObjectName("PrefCancel");
  // Save goes through TrySave() rather than straight to accept(), so that a bad colour keeps the
  // dialog open with the entries intact.
  connect(buttons, &QDialogButtonBox::accepted, this, &PreferencesDialog::TrySave);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(problem_);
  layout->addWidget(buttons);
}

void PreferencesDialog::ChooseColour() {
  // The picker starts from the colour the dialog was opened with, not from what has been typed
  // since; with none set it starts at cyan.
  const QColor start = base_.echoColour ? QColor::fromRgb(static_cast<QRgb>(*base_.echoColour)) : QColor(Qt::cyan);
  const QColor chosen = QColorDialog::getColor(start, this, "Echo colour");
  // A cancelled picker returns an invalid colour, and the field keeps its text. name() gives
  // #rrggbb without alpha, a form Chosen() accepts.
  if (chosen.isValid()) echoColour_->setText(chosen.name().toUpper());
}

std::optional<Preferences> PreferencesDialog::Chosen() {
  // Starting from the copy carries over any preference that has no control here.
  Preferences chosen = base_;
  chosen.mainWindowLimit = static_cast<std::size_t>(limit_->value());
  chosen.fontPoints = fontPoints_->value();
  chosen.historyMemoryMb = static_cast<std::size_t>(historyMb_->value());
  const QString colour = echoColour_->text().trimmed();
  if (colour.isEmpty() || colour.compare("classic", Qt::CaseInsensitive) == 0) {
    // An empty field counts as classic. The colour copied from base_ has to be cleared, or the old
    // one would survive.
    chosen.echoColour.reset();
  } else if (QRegularExpression("^#[0-9A-Fa-f]{6}$").match(colour).hasMatch()) {
    // #FF8000 loses its # and is read as hexadecimal, giving 16744448. The pattern has already
    // ensured six digits, so the conversion cannot fail.
    chosen.echoColour = static_cast<Rgb>(colour.mid(1).toUInt(nullptr, 16));
  } else {
    problem_->setText(QString("The echo colour \"%1\" is neither classic nor #RRGGBB.").arg(colour));
    problem_->show();
    echoColour_->setFocus();
    return std::nullopt;
  }
  problem_->hide();
  return chosen;
}

void PreferencesDialog::TrySave() {
  // The values are dropped here: this call is for the check and its message, and the caller asks
  // again after exec() returns.
  if (Chosen()) accept();
}

}  // namespace bw
