/*
 * Lays out a fixed-size about box from constant texts and twip positions, and answers its system
 * information button. The constructor makes every text through AddLabel, which also gives the
 * label its name for screen readers, and then adjusts fonts and colours on the labels it got back.
 * OnSysInfo hands the launcher to StartSysInfo and shows a message only when one comes back or the
 * start throws. The launcher is held by reference and must outlive the dialog.
 */
#include "shell/qt/frm_about.h"

#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <string>

#include "core/version.h"
#include "shell/qt/program_icon.h"
#include "shell/qt/twips.h"

namespace bw {
namespace {

// Design sizes in twips.
constexpr int kClientWidth = 6855;
constexpr int kClientHeight = 4800;
// The address column is 2040 twips wide, from here to the buttons' left edge at 4800; moving the
// buttons means changing the width below as well.
constexpr int kAddressLeft = 2760;
// The address labels end where the buttons begin.
constexpr int kAddressWidth = 4800 - kAddressLeft;

// What the box says about us. There is no mail address or web site to give, so those stay empty
// rather than point somewhere that is not ours.
constexpr const char* kComments = "Brackwater is a mainly a telnet client with triggering and macros capabilities.";
constexpr const char* kPublisher = "The Brackwater developers";
constexpr const char* kThanks = "The Qt Project, and the makers of every free tool this program is built with.";
constexpr const char* kLegalNotice = "This program comes with no warranty.";
constexpr const char* kTrademarks = "Qt is a trademark of The Qt Company Ltd.";
constexpr const char* kMailAddress = "";
constexpr const char* kWebAddress = "";

// The three numbers are joined with dots, so 1, 2 and 3 read "Version 1.2.3".
QString VersionLine() {
  return QString::fromStdString("Version " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) +
                                "." + std::to_string(kVersionRevision));
}

// Two lines of the box; a screen reader gets them as one sentence after the other.
QString TwoLines(const char* first, const char* second) { return QString("%1\n%2").arg(first, second); }
// Line breaks become blanks and outer blanks go, so "Special Thanx to " is spoken without its
// trailing blank.
QString Spoken(QString text) { return text.replace('\n', ' ').trimmed(); }

// Changes a copy of the widget's own palette, so its other colours stay; WindowText is the role a
// QLabel draws its text with.
void SetTextColour(QWidget* widget, const QColor& colour) {
  QPalette pal = widget->palette();
  pal.setColor(QPalette::WindowText, colour);
  widget->setPalette(pal);
}

}  // namespace

// CustomizeWindowHint drops the default window decorations, so the title and the close box have to
// be asked for by name.
frmAbout::frmAbout(ProgramLauncher& launcher, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      launcher_(launcher) {
  setObjectName("frmAbout");
  setWindowTitle(QString("About ") + kProgramTitle);
  setModal(true);
  // Set on the dialog before its children exist; they inherit it, and the title and address labels
  // start from it when they change their own fonts below.
  QFont small = font();
  small.setPointSize(8);
  setFont(small);
  setFixedSize(TwipsToPixels(this, kClientWidth), TwipsToPixels(this, kClientHeight));

  auto* icon = new QLabel(this);
  icon->setObjectName("picIcon");
  icon->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  icon->setLineWidth(2);
  icon->setAlignment(Qt::AlignCenter);
  icon->setPixmap(AboutPicture());
  icon->setAccessibleName(QString(kProgramTitle) + " icon");
  PlaceInTwips(icon, 240, 240, 585, 570);

  QLabel* title = AddLabel("lblTitle", kProgramTitle, 1050, 240, 3885, 480);
  // Only size and weight change on this copy, so the title keeps the dialog's font family.
  QFont big = title->font();
  big.setPointSize(14);
  big.setBold(true);
  title->setFont(big);
  AddLabel("lblVersion", VersionLine(), 1050, 780, 3885, 225);
  AddLabel("lblDescription", TwoLines(kComments, kPublisher), 1050, 1125, 3885, 570);
  AddLabel("lblThanks", "Special Thanx to ", 120, 1800, 855, 615);
  AddLabel("lblThanksList", kThanks, 960, 1800, 5655, 975);

  // Etched: a grey line with a white one under it.
  auto* separator = new QFrame(this);
  separator->setObjectName("lnSeparator");
  separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
  separator->setLineWidth(1);
  separator->setAccessibleName("Separator");
  PlaceInTwips(separator, 105, 2880, 5575, 30);

  AddLabel("lblDisclaimer", TwoLines(kLegalNotice, kTrademarks), 735, 3105, 3870, 825);

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("cmdOK");
  // The default button answers Enter while no other button has the focus.
  ok->setDefault(true);
  ok->setAccessibleName("OK");
  PlaceInTwips(ok, 4800, 3360, 1260, 345);
  // Escape is the dialog's own cancel; Enter reaches the default button.
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* sysInfo = new QPushButton("&System Info...", this);
  sysInfo->setObjectName("cmdSysInfo");
  sysInfo->setAccessibleName("System Info...");
  PlaceInTwips(sysInfo, 4800, 3840, 1245, 345);
  connect(sysInfo, &QPushButton::clicked, this, &frmAbout::OnSysInfo);

  AddLabel("lblMail", "Please mail remarks to ", 720, 3960, 1935, 255);
  QLabel* mail = AddLabel("lblMailAddress", kMailAddress, kAddressLeft, 3960, kAddressWidth, 255);
  AddLabel("lblWeb", "Offical Web Site", 720, 4200, 1935, 255);
  QLabel* web = AddLabel("lblWebAddress", kWebAddress, kAddressLeft, 4200, kAddressWidth, 255);
  // Bold is added to each label's own font, so the size inherited from the dialog stays.
  for (QLabel* address : {mail, web}) {
    QFont bold = address->font();
    bold.setBold(true);
    address->setFont(bold);
  }
  SetTextColour(mail, QColor(0, 0, 255));
  SetTextColour(web, QColor(0, 0, 128));
  // AddLabel takes the accessible name from the text, so an empty address would leave a screen
  // reader with nothing to say; a fixed name stands in for it.
  if (mail->text().isEmpty()) mail->setAccessibleName("Mail address");
  if (web->text().isEmpty()) web->setAccessibleName("Web address");

  // Focus is given last, when all the widgets exist, so the keyboard starts on "OK" and not on the
  // first button in the tab order.
  ok->setFocus(Qt::OtherFocusReason);
}

// Plain text format keeps Qt from reading markup into a text, and word wrap lets long texts use
// the full height given. The dialog is the label's parent and deletes it.
QLabel* frmAbout::AddLabel(const char* name, const QString& text, int left, int top, int width, int height) {
  auto* label = new QLabel(text, this);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setAccessibleName(Spoken(text));
  PlaceInTwips(label, left, top, width, height);
  return label;
}

void frmAbout::OnSysInfo() {
  std::optional<MessageBoxText> message;
  try {
    // An empty result means there is nothing to tell the user, and the slot ends quietly below.
    message = StartSysInfo(launcher_);
  } catch (...) {
    // Whatever went wrong, the user hears the one answer the button has for failure.
    message = SysInfoUnavailable();
  }
  if (!message) return;
  QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(message->title), QString::fromStdString(message->text),
                  QMessageBox::Ok, this);
  // exec() blocks until the message is closed, so the box can live on the stack.
  box.setObjectName("SysInfoMessage");
  box.exec();
}

}  // namespace bw
