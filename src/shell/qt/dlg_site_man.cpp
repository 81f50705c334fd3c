#include "shell/qt/dlg_site_man.h"


#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStringList>

#include "core/charset.h"
#include "shell/qt/guarded.h"
#include "core/text.h"
#include "shell/qt/twips.h"

namespace bw {
namespace {

// Design sizes in twips.
constexpr int kClientWidth = 8430;
// The design's 5760, and a row of per-site options under it, in two lines: one is too
// narrow for them all.
constexpr int kOptionsRowTop = 5800;
constexpr int kOptionsLine = 360;
constexpr int kClientHeight = 5760 + 480 + kOptionsLine;
constexpr int kBoxLeft = 3840;
constexpr int kBoxWidth = 4455;
constexpr int kBoxHeight = 285;
constexpr int kLabelAbove = 240;
constexpr int kButtonTop = 5280;
constexpr int kButtonWidth = 1215;
constexpr int kButtonHeight = 375;

QString ToQt(const std::string& bytes) { return QString::fromStdU32String(DecodeCp1252(bytes)); }
std::string FromQt(const QString& text) { return EncodeCp1252(text.toStdU32String()); }

// The description box edits lines; the record separates them with CR LF.
QString DescriptionToQt(const std::string& bytes) { return ToQt(Replace(bytes, kCrLf, "\n")); }
std::string DescriptionFromQt(const QString& text) { return Replace(FromQt(text), "\n", kCrLf); }

QFont DesignFont(const QStringList& families, double points, bool bold) {
  QFont font;
  font.setFamilies(families);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

void SetTextIfChanged(QLineEdit* box, const std::string& bytes) {
  const QString text = ToQt(bytes);
  if (box->text() != text) box->setText(text);
}

// Enter belongs to the dialog, whose default button closes it, so a line break in the
// description is typed with Ctrl+Enter. Tab moves on to the next control as in the other boxes.
class DescriptionBox : public QPlainTextEdit {
 public:
  explicit DescriptionBox(QWidget* parent) : QPlainTextEdit(parent) { setTabChangesFocus(true); }

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
      QPlainTextEdit::keyPressEvent(event);
    } else if (event->modifiers() & Qt::ControlModifier) {
      insertPlainText("\n");
    } else {
      event->ignore();  // on to the dialog
    }
  }
};

// Only the user chooses an entry: by a click, an arrow key or another move of the current row.
// Qt makes the first row current when the list merely takes the focus; that is undone here, so
// tabbing through the dialog never chooses a site (and never overwrites the boxes with it).
class SitesListBox : public QListWidget {
 public:
  explicit SitesListBox(QWidget* parent) : QListWidget(parent) {}
  bool takingFocus() const { return takingFocus_; }

 protected:
  void focusInEvent(QFocusEvent* event) override {
    const int before = currentRow();
    takingFocus_ = true;
    QListWidget::focusInEvent(event);
    if (currentRow() != before) setCurrentRow(before);
    takingFocus_ = false;
  }

 private:
  bool takingFocus_ = false;
};

}  // namespace

template <typename F>
void DLG_SiteMan::Guarded(const char* where, F&& action) {
  RunGuarded(where, trace_, std::forward<F>(action));
}

DLG_SiteMan::DLG_SiteMan(std::filesystem::path siteFile, SiteFileTrace trace, Pause& pause, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      trace_(std::move(trace)),
      manager_(std::move(siteFile), trace_),
      pause_(pause) {
  setObjectName("DLG_SiteMan");
  setWindowTitle("Servers Management");
  setModal(true);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(64, 64, 64));
  setPalette(pal);
  setFont(DesignFont({"MS Sans Serif", "Microsoft Sans Serif"}, 8.25, false));
  setFixedSize(Px(kClientWidth), Px(kClientHeight));

  auto* sitesList = new SitesListBox(this);
  sitesList_ = sitesList;
  sitesList_->setObjectName("SitesList");
  AddLabel("Servers List", 120, 360, 3615);
  Place(sitesList_, 120, 360, 3615, 4740);
  connect(sitesList_, &QListWidget::currentRowChanged, this, [this, sitesList](int row) {
    if (showing_ || sitesList->takingFocus()) return;
    Guarded("SitesList", [this, row] {
      TakeBoxes();
      manager_.Choose(row);
      ShowManager();
    });
  });

  siteName_ = AddBox("TXT_SiteName", "Server Name", kBoxLeft, 360, kBoxWidth);
  ssName_ = AddBox("TXT_SSname", "Short Name", kBoxLeft, 960, 1575);
  dnsIp_ = AddBox("TXT_DNSIP", "Server DNS Name or IP", kBoxLeft, 1560, kBoxWidth);
  dnsIpAlternate_ = AddBox("TXT_DnsIPAlternate", "Server alternate DNS Name or IP", kBoxLeft, 2160, kBoxWidth);
  dport_ = AddBox("TXT_Dport", "Default Port", kBoxLeft, 2760, 2295);
  aport_ = AddBox("TXT_Aport", "Alternate Port", 6240, 2760, 2055);
  stri_ = AddBox("TXT_STRI", "Init String (if any)", kBoxLeft, 3360, kBoxWidth);
  desc_ = new DescriptionBox(this);
  desc_->setObjectName("TXT_DESC");
  AddLabel("Description", kBoxLeft, 4080, kBoxWidth);
  Place(desc_, kBoxLeft, 4080, kBoxWidth, 975);

  BuildButtons();
  BuildOptionsRow();
  BuildSavedFrame();
  ShowManager();
}

int DLG_SiteMan::Px(int twips) const { return TwipsToPixels(this, twips); }

void DLG_SiteMan::Place(QWidget* widget, int left, int top, int width, int height) const {
  PlaceInTwips(widget, left, top, width, height);
}

// Yellow bold on the dialog's grey, just above the box it names.
void DLG_SiteMan::AddLabel(const char* text, int left, int boxTop, int width) {
  auto* caption = new QLabel(text, this);
  caption->setFont(DesignFont({"Verdana"}, 8.25, true));
  QPalette pal = caption->palette();
  pal.setColor(QPalette::WindowText, QColor(255, 255, 0));
  caption->setPalette(pal);
  Place(caption, left, boxTop - kLabelAbove, width, kLabelAbove);
}

QLineEdit* DLG_SiteMan::AddBox(const char* name, const char* label, int left, int top, int width) {
  AddLabel(label, left, top, width);
  auto* box = new QLineEdit(this);
  box->setObjectName(name);
  Place(box, left, top, width, kBoxHeight);
  return box;
}

void DLG_SiteMan::BuildButtons() {
  auto add = [this](const char* caption, const char* name, int left) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    Place(button, left, kButtonTop, kButtonWidth, kButtonHeight);
    return button;
  };
  connect(add("&Add/Modify", "CMD_SiteAdd", 720), &QPushButton::clicked, this, [this] {
    Guarded("CMD_SiteAdd", [this] {
      TakeBoxes();
      manager_.AddModify();
      ShowManager();
    });
  });
  connect(add("&Delete", "CMD_SiteDelete", 2040), &QPushButton::clicked, this, [this] {
    Guarded("CMD_SiteDelete", [this] {
      TakeBoxes();
      manager_.Delete();
      ShowManager();
    });
  });
  connect(add("&Save", "OKButton", 5760), &QPushButton::clicked, this, [this] { Guarded("OKButton", [this] { OnSave(); }); });
  // Default and cancel button at once: Enter and Escape both close the dialog.
  QPushButton* close = add("&Close", "CancelButton", 7080);
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void DLG_SiteMan::BuildOptionsRow() {
  auto check = [this](const char* caption, const char* name, int left, int width, int top = kOptionsRowTop) {
    auto* box = new QCheckBox(caption, this);
    box->setObjectName(name);
    box->setFont(DesignFont({"Verdana"}, 8.25, true));
    QPalette pal = box->palette();
    pal.setColor(QPalette::WindowText, QColor(255, 255, 0));
    box->setPalette(pal);
    Place(box, left, top, width, kBoxHeight);
    return box;
  };
  utf8_ = check("UTF-8", "CHK_Utf8", 120, 1095);
  utf8_->setToolTip("The server sends and reads UTF-8 instead of Windows-1252");
  tls_ = check("TLS", "CHK_Tls", 1320, 855);
  tls_->setToolTip("Connect with TLS, checking the server's certificate");
  compress_ = check("Compress", "CHK_Compress", 2280, 1335);
  compress_->setToolTip("Accept compression of what the server sends (MCCP2)");
  gmcp_ = check("GMCP", "CHK_Gmcp", 3720, 975);
  gmcp_->setToolTip("Take the character's status from the server's GMCP messages");
  naws_ = check("Window size", "CHK_Naws", 6720, 1575);
  naws_->setToolTip("Tell the server the main window's size in characters (NAWS), so that it wraps and pages to fit");
  AddLabel("Macro prefix", 4800, kOptionsRowTop + kLabelAbove, 1335);
  macroPrefix_ = new QLineEdit(this);
  macroPrefix_->setObjectName("TXT_MacroPrefix");
  macroPrefix_->setMaxLength(1);
  macroPrefix_->setToolTip("The character that starts a macro call on this site");
  Place(macroPrefix_, 6240, kOptionsRowTop, 375, kBoxHeight);
  macroPrefix_->setAccessibleName("Macro prefix");
  fullColour_ = check("Full colour", "CHK_FullColour", 120, 1440, kOptionsRowTop + kOptionsLine);
  fullColour_->setToolTip("Show 256-colour and truecolour text, backgrounds, underline and inverse");
}

void DLG_SiteMan::BuildSavedFrame() {
  saved_ = new QFrame(this);
  saved_->setObjectName("frmSaved");
  saved_->setFrameShape(QFrame::Box);
  saved_->setAutoFillBackground(true);  // drawn over the list and the boxes
  Place(saved_, 1800, 2040, 4815, 735);
  auto* text = new QLabel("Saved successfully", saved_);
  text->setAlignment(Qt::AlignCenter);
  text->setFont(DesignFont({"Verdana"}, 14.25, true));
  QPalette pal = text->palette();
  pal.setColor(QPalette::WindowText, QColor(255, 0, 0));
  text->setPalette(pal);
  text->setGeometry(saved_->rect());
  saved_->hide();
}

void DLG_SiteMan::TakeBoxes() {
  SiteBoxes& boxes = manager_.boxes;
  boxes.siteName = FromQt(siteName_->text());
  boxes.ssName = FromQt(ssName_->text());
  boxes.dnsIp = FromQt(dnsIp_->text());
  boxes.dnsIpAlternate = FromQt(dnsIpAlternate_->text());
  boxes.dport = FromQt(dport_->text());
  boxes.aport = FromQt(aport_->text());
  boxes.stri = FromQt(stri_->text());
  boxes.desc = DescriptionFromQt(desc_->toPlainText());
  SiteOptions& options = manager_.options;
  options.encoding = utf8_->isChecked() ? SiteEncoding::kUtf8 : SiteEncoding::kWindows1252;
  options.tls = tls_->isChecked();
  options.compress = compress_->isChecked();
  options.gmcp = gmcp_->isChecked();
  options.naws = naws_->isChecked();
  const std::string prefix = FromQt(macroPrefix_->text());
  options.macroPrefix = prefix.size() == 1 ? prefix[0] : '@';
  options.fullColour = fullColour_->isChecked();
}

void DLG_SiteMan::ShowManager() {
  showing_ = true;
  QStringList names;
  for (const std::string& name : manager_.Names()) names.append(ToQt(name));
  QStringList shown;
  for (int i = 0; i < sitesList_->count(); ++i) shown.append(sitesList_->item(i)->text());
  // Refilled only when the names changed, so that choosing an entry never rebuilds the list
  // under the click that chose it.
  if (names != shown) {
    sitesList_->clear();
    sitesList_->addItems(names);
  }
  sitesList_->setCurrentRow(manager_.chosen());
  const SiteBoxes& boxes = manager_.boxes;
  SetTextIfChanged(siteName_, boxes.siteName);
  SetTextIfChanged(ssName_, boxes.ssName);
  SetTextIfChanged(dnsIp_, boxes.dnsIp);
  SetTextIfChanged(dnsIpAlternate_, boxes.dnsIpAlternate);
  SetTextIfChanged(dport_, boxes.dport);
  SetTextIfChanged(aport_, boxes.aport);
  SetTextIfChanged(stri_, boxes.stri);
  const QString desc = DescriptionToQt(boxes.desc);
  if (desc_->toPlainText() != desc) desc_->setPlainText(desc);
  const SiteOptions& options = manager_.options;
  utf8_->setChecked(options.encoding == SiteEncoding::kUtf8);
  tls_->setChecked(options.tls);
  compress_->setChecked(options.compress);
  gmcp_->setChecked(options.gmcp);
  naws_->setChecked(options.naws);
  SetTextIfChanged(macroPrefix_, std::string(1, options.macroPrefix));
  fullColour_->setChecked(options.fullColour);
  showing_ = false;
}

void DLG_SiteMan::OnSave() {
  if (!manager_.Save()) return;
  // A blocking pause on purpose: the frame is painted now and stays for half a second while
  // nothing else runs.
  saved_->show();
  saved_->raise();
  repaint();
  // The paint reaches the backing store at once, but the display server sees it only when
  // the connection is flushed, which otherwise waits for the event loop: after the pause.
  QGuiApplication::sync();
  pause_.Sleep(500);
  saved_->hide();
}

}  // namespace bw
