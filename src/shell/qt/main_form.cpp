#include "shell/qt/main_form.h"


#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QResizeEvent>
#include <QShowEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QComboBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <algorithm>
#include <cstdlib>

#include "core/charset.h"
#include "shell/qt/accessible_names.h"
#include "shell/qt/bulk.h"
#include "shell/qt/dlg_site_man.h"
#include "shell/qt/flags_form.h"
#include "shell/qt/frm_about.h"
#include "shell/qt/qt_program_launcher.h"
#include "shell/qt/guarded.h"
#include "shell/qt/macro_editor_page.h"
#include "shell/qt/help_window.h"
#include "shell/qt/main_window_hider.h"
#include "shell/qt/history_page.h"
#include "shell/qt/rich_text_view.h"
#include "shell/qt/trigger_editor_page.h"
#include "shell/qt/status_panel.h"
#include "sites/site_file.h"
#include "shell/qt/twips.h"

namespace bw {
namespace {

// Design sizes in twips. A tab set's own coordinates include its row of tabs; a Qt tab page
// starts below it, so positions inside tabs are taken this much higher.
constexpr int kTabRow = 360;
constexpr int kClientWidth = kDesignClientWidth;
constexpr int kClientHeight = kDesignClientHeight;
// The outer size at the design client size; the right pane and tab sets start from it (the
// resize rules place them from the first showing on).
constexpr int kOuterWidth = kDesignOuterWidth;
constexpr int kOuterHeight = kDesignOuterHeight;
constexpr int kPlayWidth = kOuterWidth - 2160;
constexpr int kPlayHeight = kOuterHeight - 435;
constexpr int kTab1Width = kPlayWidth - 54;
constexpr int kTab1Height = kPlayHeight - 480;
constexpr int kTab2Width = kTab1Width - 75;
constexpr int kTab2Height = kTab1Height - 480;

QPushButton* MakeToggle(const QString& caption, const char* name, bool pressed, QWidget* parent) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setCheckable(true);
  button->setChecked(pressed);
  return button;
}

std::string Bytes(const QString& text) { return EncodeCp1252(text.toStdU32String()); }
QString Shown(const std::string& bytes) { return RichTextView::Displayed(bytes); }

}  // namespace

MainForm::MainForm(ClientOptions options, QWidget* parent) : QMainWindow(parent) {
  setObjectName("MainForm");
  setWindowTitle("Brackwater");
  client_ = std::make_unique<Client>(ClientPorts{socket_, *this, clock_, random_, pause_}, std::move(options));
  socket_.SetEvents(this);
  client_->connectionBar().SetObserver(this);
  client_->windowLabels().AddObserver(this);
  hider_ = new MainWindowHider(*this, [this] { ShowMainWindow(); }, [] { return QSystemTrayIcon::isSystemTrayAvailable(); });

  auto* central = new QWidget(this);
  central->setObjectName("central");
  central->setAutoFillBackground(true);
  QPalette pal = central->palette();
  pal.setColor(QPalette::Window, QColor(128, 128, 128));
  central->setPalette(pal);
  // The design's controls are small; the classic 8-point dialog font and flat padding keep
  // their captions readable at those sizes.
  QFont small = central->font();
  small.setPointSize(8);
  central->setFont(small);
  central->setStyleSheet("QPushButton { padding: 0px; }");
  setCentralWidget(central);
  BuildLeftColumn(central);
  BuildPlayGround(central);
  resize(Px(kClientWidth), Px(kClientHeight));
  // Smaller, the status tabs would cover the status box and the tools tabs cut off the editors.
  setMinimumSize(Px(kMinimumClientWidth), Px(kMinimumClientHeight));
  // Centred on the screen when it first opens.
  if (const QScreen* screen = this->screen()) {
    QRect frame(QPoint(0, 0), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }

  Guarded("Start", [this] { client_->Start(); });
  // Even when start-up failed half-way, the buttons must find their dialogs.
  CreateBulkDialog();
  CreateFlagsDialog();
  triggerPage_->ShowEditor();
  macroPage_->ShowEditor();
  housekeeping_.setObjectName("as_timer");
  connect(&housekeeping_, &QTimer::timeout, this, [this] { Guarded("as_timer", [this] { client_->OnHousekeepingTick(); }); });
  housekeeping_.start(1000);
  queue_.setObjectName("Queue");
  connect(&queue_, &QTimer::timeout, this, [this] {
    int next = 3000;
    Guarded("Queue", [this, &next] { next = client_->OnQueueTick(); });
    queue_.setInterval(next);
  });
  queue_.start(SendQueue::kFirstIntervalMs);
  windowSize_.setObjectName("windowSize");
  windowSize_.setSingleShot(true);
  windowSize_.setInterval(200);
  connect(&windowSize_, &QTimer::timeout, this, &MainForm::ReportWindowSize);

  ConnectOutputViews();
  SetOutputFontPoints(client_->preferences().fontPoints);
  AddShortcuts();
  SetInputHints();
  NameControlsForScreenReaders(this);
  OrderTabsByPosition(this);
  // A tab page is laid out only when it is first shown, and the controls on it are placed
  // relative to it: placed again then, once its tab set has put it in place.
  for (const char* name : {"SSTab1", "SSTab2", "ToolsTabs", "InfoTabs"}) {
    if (auto* tabs = findChild<QTabWidget*>(name)) {
      connect(tabs, &QTabWidget::currentChanged, this, [this] {
        QTimer::singleShot(0, this, [this] { layout_.Apply(size()); });
      });
    }
  }
}

MainForm::~MainForm() {
  delete help_;
  client_->connectionBar().SetObserver(nullptr);
  delete flagsForm_;  // it observes the client's flags
  delete bulk_;
  Guarded("Terminate", [this] { client_->Terminate(); });
  socket_.SetEvents(nullptr);
  // The views observe the client's windows, so they go first; as children they would outlive
  // the client and unregister from freed windows.
  delete takeCentralWidget();
}

int MainForm::Px(int twips) const { return TwipsToPixels(this, twips); }

void MainForm::Place(QWidget* widget, int left, int top, int width, int height) const {
  PlaceInTwips(widget, left, top, width, height);
}

void MainForm::BuildLeftColumn(QWidget* central) {
  connections_ = new QComboBox(central);
  connections_->setObjectName("CB_Connections");
  Place(connections_, 240, 120, 1575, 315);
  connect(connections_, &QComboBox::activated, this, [this](int index) {
    Guarded("CB_Connections", [this, index] { client_->ChooseSite(index); });
  });

  site_ = new QLineEdit(central);
  site_->setObjectName("Site");
  Place(site_, 240, 480, 1575, 285);
  pport_ = new QLineEdit("23", central);
  pport_->setObjectName("PPort");
  Place(pport_, 240, 840, 735, 285);
  sport_ = new QLineEdit("5023", central);
  sport_->setObjectName("SPort");
  Place(sport_, 1080, 840, 735, 285);
  // Typing goes into the model; the model's own changes come back through OnTextsChanged.
  connect(site_, &QLineEdit::textEdited, this, [this](const QString& t) { client_->connectionBar().TypeSite(Bytes(t)); });
  connect(pport_, &QLineEdit::textEdited, this, [this](const QString& t) { client_->connectionBar().TypePport(Bytes(t)); });
  connect(sport_, &QLineEdit::textEdited, this, [this](const QString& t) { client_->connectionBar().TypeSport(Bytes(t)); });

  connect_ = new QPushButton("C&onnect", central);
  connect_->setObjectName("CMD_CONNECT");
  Place(connect_, 240, 1200, 1575, 255);
  connect(connect_, &QPushButton::clicked, this, [this] { Guarded("CMD_CONNECT", [this] { client_->OnConnectClicked(); }); });
  disconnect_ = new QPushButton("&Disconnect", central);
  disconnect_->setObjectName("CMD_DISCONNECT");
  disconnect_->setEnabled(false);
  Place(disconnect_, 240, 1440, 1575, 255);
  connect(disconnect_, &QPushButton::clicked, this, [this] { Guarded("CMD_DISCONNECT", [this] { client_->OnDisconnectClicked(); }); });

  statusPanel_ = new StatusPanel(client_->status(), central);
  statusPanel_->SetUtf8Source([this] { return client_->TypedTextIsUtf8(); });
  Place(statusPanel_->statusBox(), 120, 1680, 1815, 1335);
  Place(statusPanel_->infoTabs(), 0, kOuterHeight - 5040, 2025, 4575);
  infoTabs_ = statusPanel_->infoTabs();
  infoTabs_->installEventFilter(this);
  infoTabBar_ = statusPanel_->infoTabs()->tabBar();
  infoTabBar_->installEventFilter(this);
}

RichTextView* MainForm::AddWindowView(int number, const char* name, QWidget* parent) {
  auto* view = new RichTextView(client_->window(number), parent);
  view->setObjectName(name);
  return view;
}

void MainForm::BuildPlayGround(QWidget* central) {
  auto* play = new QFrame(central);
  play->setObjectName("PlayGround");
  Place(play, 2040, 0, kPlayWidth, kPlayHeight);

  auto* tab1 = new QTabWidget(play);
  tab1_ = tab1;
  tab1->setObjectName("SSTab1");
  Place(tab1, 0, 120, kTab1Width, kTab1Height);

  auto* mainPage = new QWidget;
  auto* tab2 = new QTabWidget(mainPage);
  tab2->setObjectName("SSTab2");
  Place(tab2, 0, 360 - kTabRow, kTab2Width, kTab2Height);
  auto* actual = new QWidget;
  mainView_ = AddWindowView(kMainWindow, "t", actual);
  Place(mainView_, 50, 360 - kTabRow, kTab2Width - 100, kTab2Height - 480);
  // Its size in characters goes to a server that asked for it, whatever changes it: the
  // window's size, the layout, the font.
  mainView_->installEventFilter(this);
  tab2->addTab(actual, "Actual");
  auto* history = new QWidget;
  auto* histT = AddWindowView(kHistoryText, "HistT", history);
  Place(histT, 50, 360 - kTabRow, kTab2Width - 100, kTab2Height - 480);
  tab2->addTab(history, "History");
  tab1->addTab(mainPage, "Main");

  tab1->addTab(BuildSystemTab(), "System");
  for (int i = 0; i < 4; ++i) {
    auto* page = new QWidget;
    const std::string name = "Mwindow" + std::to_string(i);
    Place(AddWindowView(kCustomWindow1 + i, name.c_str(), page), 120, 360 - kTabRow, kTab1Width - 200, kTab1Height - 480);
    tab1->addTab(page, QString("Custom %1").arg(i + 1));
  }

  auto* toolsPage = new QWidget;
  auto* tools = new QTabWidget(toolsPage);
  tools->setObjectName("ToolsTabs");
  Place(tools, 120, 360 - kTabRow, kTab1Width - 200, kTab1Height - 480);
  auto* histPage = new QWidget;
  new HistoryPage(*client_, histPage, histT, tab1, tab2, kTab1Width - 200, kTab1Height - 480, kTabRow);
  tools->addTab(histPage, "History");
  triggerPage_ = new TriggerEditorPage(*client_);
  tools->addTab(triggerPage_, "Triggers");
  macroPage_ = new MacroEditorPage(*client_);
  tools->addTab(macroPage_, "Macros");
  tab1->addTab(toolsPage, "Tools");
  tab1->setCurrentIndex(0);
  tab2->setCurrentIndex(0);
  tools->setCurrentIndex(0);

  input_ = new QLineEdit(play);
  input_->setObjectName("Text1");
  QFont courier;
  courier.setFamilies({"Courier", "Courier New", "Liberation Mono", "Nimbus Mono PS", "DejaVu Sans Mono"});
  courier.setStyleHint(QFont::TypeWriter);
  courier.setPointSizeF(9.75);
  input_->setFont(courier);
  const int inputTop = kOuterHeight - 800;
  Place(input_, 360, inputTop, kPlayWidth - 2040, 285);
  connect(input_, &QLineEdit::returnPressed, this, [this] {
    Guarded("Text1", [this] { client_->OnInputEnter(TypedBytes(input_->text())); });
    input_->clear();
  });
  input_->installEventFilter(this);
  auto* bulk = new QPushButton("&Bulk", play);
  bulk->setObjectName("BTN_BULK");
  Place(bulk, kPlayWidth - 1575, inputTop + 50, 615, 255);
  connect(bulk, &QPushButton::clicked, this, &MainForm::OpenBulk);
  auto* flags = new QPushButton("&Flags", play);
  flags->setObjectName("BTN_Flags");
  Place(flags, kPlayWidth - 735, inputTop + 50, 615, 255);
  connect(flags, &QPushButton::clicked, this, [this] { flagsForm_->Open(); });
  // An invisible hot spot between the two buttons: a double click shows or hides the status
  // panel's "Dbg" frame.
  hotSpot_ = new QLabel(play);
  hotSpot_->setObjectName("Label11");
  hotSpot_->setAccessibleName("Debug frame switch");
  Place(hotSpot_, kPlayWidth - 1215, inputTop, 735, 375);
  // It is wider than the gap and reaches over both buttons; beneath them, a click on a button
  // is always the button's and only the gap is left to the hot spot.
  hotSpot_->stackUnder(bulk);
  // Nor does it take the strips above and below the buttons: only the gap between them, which
  // the resize rules keep 255 to 480 twips from its left edge.
  hotSpot_->setMask(QRegion(Px(255), 0, Px(480) - Px(255), Px(375)));
  hotSpot_->installEventFilter(this);
}

void MainForm::ToggleDebugFrame() {
  if (auto* frame = findChild<QWidget*>("FRM_DBG")) frame->setVisible(frame->isHidden());
}

QWidget* MainForm::BuildSystemTab() {
  auto* page = new QWidget;
  Place(AddWindowView(kDebugWindow, "DBGWindow", page), 120, 360 - kTabRow, kTab1Width - 200, kTab1Height - 960);
  const int rowTop = kTab1Height - 600 - kTabRow;

  auto* debug = MakeToggle("&Debug", "DebugInfo", false, page);
  Place(debug, 120, rowTop, 1455, 375);
  connect(debug, &QPushButton::toggled, this, [this](bool on) { Guarded("DebugInfo", [this, on] { client_->OnDebugToggled(on); }); });
  auto* graphics = MakeToggle("Graphics", "IG", true, page);
  Place(graphics, 1560, rowTop, 1335, 375);
  connect(graphics, &QPushButton::toggled, this, [this](bool on) { Guarded("IG", [this, on] { client_->OnGraphicsToggled(on); }); });
  auto* cleaner = MakeToggle("Cleaner Text", "CT", true, page);
  Place(cleaner, 2880, rowTop, 1335, 375);
  connect(cleaner, &QPushButton::toggled, this, [this](bool on) { Guarded("CT", [this, on] { client_->OnCleanerTextToggled(on); }); });
  auto* sites = new QPushButton("&Connections", page);
  sites->setObjectName("CMD_SaveConnection");
  Place(sites, 4200, rowTop, 1575, 375);
  connect(sites, &QPushButton::clicked, this, &MainForm::OpenSiteManager);
  auto* about = new QPushButton("&About", page);
  about->setObjectName("CMD_About");
  Place(about, 5760, rowTop, 1575, 375);
  connect(about, &QPushButton::clicked, this, [this] {
    QtProgramLauncher launcher;
    frmAbout dialog(launcher, this);
    dialog.exec();
    FocusInputLine();
  });
  AddSystemTabButtons(page, about);
  return page;
}

void MainForm::ShowFirstTabs() {
  for (const char* name : {"SSTab1", "SSTab2", "ToolsTabs", "InfoTabs"}) {
    if (auto* tabs = findChild<QTabWidget*>(name)) tabs->setCurrentIndex(0);
  }
}

// Both dialogs live hidden for the whole run, so their state is there at every opening.
void MainForm::CreateBulkDialog() {
  if (bulk_ == nullptr) bulk_ = new Bulk(this);
}

void MainForm::CreateFlagsDialog() {
  if (flagsForm_ == nullptr) flagsForm_ = new FlagsForm(client_->flags(), this);
}

void MainForm::SetConnectEnabled(bool enabled) { connect_->setEnabled(enabled); }
void MainForm::SetDisconnectEnabled(bool enabled) { disconnect_->setEnabled(enabled); }
void MainForm::FocusInputLine() { input_->setFocus(Qt::OtherFocusReason); }
void MainForm::SetInputHidden(bool hidden) { input_->setEchoMode(hidden ? QLineEdit::Password : QLineEdit::Normal); }

void MainForm::HideMainWindow() { hider_->Hide(); }

void MainForm::ShowMainWindow() {
  show();
  hider_->Restore();
  // The tool windows that came back with it stay behind it: the typing goes on here.
  raise();
  activateWindow();
}

bool MainForm::ShowIfHidden() {
  if (!isHidden()) return false;
  Guarded("Show", [this] { ShowMainWindow(); });
  return true;
}

void MainForm::ShowConnectionState(const std::string& summary) {
  if (hider_ != nullptr) hider_->SetConnectionState(Shown(summary));
}

void MainForm::ShowNotice(const std::string& title, const std::string& text) {
  auto* box = new QMessageBox(QMessageBox::Warning, Shown(title), Shown(text), QMessageBox::Ok, this);
  box->setObjectName("Notice");
  box->setAttribute(Qt::WA_DeleteOnClose);
  if (isHidden()) {
    box->setWindowModality(Qt::WindowModal);
    hider_->ShowWithMainWindow(box);
    return;
  }
  box->open();
}

void MainForm::ShowMessageBox(const std::string& title, const std::string& text) {
  QMessageBox::information(this, Shown(title), Shown(text));
}

bool MainForm::AskYesNo(const std::string& title, const std::string& text) {
  return QMessageBox::question(this, Shown(title), Shown(text), QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

namespace {

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

}  // namespace

void MainForm::ShowEditorMessage(const std::string& title, const std::string& text) {
  QMessageBox::warning(this, FromUtf8(title), FromUtf8(text));
}

bool MainForm::AskEditorQuestion(const std::string& title, const std::string& text) {
  return QMessageBox::question(this, FromUtf8(title), FromUtf8(text), QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) == QMessageBox::Yes;
}

UnsavedChoice MainForm::AskUnsavedEdits(const std::string& title, const std::string& text) {
  switch (QMessageBox::question(this, FromUtf8(title), FromUtf8(text),
                                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
    case QMessageBox::Save:
      return UnsavedChoice::kSave;
    case QMessageBox::Discard:
      return UnsavedChoice::kDiscard;
    default:
      return UnsavedChoice::kCancel;  // Escape and the window's close button keep the edits
  }
}

void MainForm::ProcessPendingEvents() { QCoreApplication::processEvents(); }

void MainForm::EndProgram() {
  // Open files are closed by the C library on exit; the closing handlers are skipped.
  std::exit(0);
}

// Modal: the main window waits here until the manager closes, then takes the file's sites.
void MainForm::OpenSiteManager() {
  Guarded("CMD_SaveConnection", [this] {
    {
      DLG_SiteMan dialog(SiteFilePath(client_->programDir()), [this](std::string_view m) { client_->DebugTrace(m); },
                         pause_, this);
      dialog.exec();
    }
    client_->OnSiteManagerClosed();
    FocusInputLine();
  });
}

QString MainForm::TypedText(const std::string& bytes) const {
  if (!client_->TypedTextIsUtf8()) return Shown(bytes);
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// What the player typed, as the bytes the site reads: UTF-8 for a site that speaks it.
std::string MainForm::TypedBytes(const QString& text) const {
  if (!client_->TypedTextIsUtf8()) return Bytes(text);
  const QByteArray utf8 = QString(text).replace("\n", "\r\n").toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

// Modal: the main window waits until the dialog is hidden again; a cancelled text stays in it.
void MainForm::OpenBulk() {
  Guarded("BTN_BULK", [this] {
    bulk_->exec();
    FocusInputLine();
    if (!bulk_->BulkResult) return;
    client_->OnBulkSend(client_->TypedTextIsUtf8() ? TypedBytes(bulk_->TypedText()) : bulk_->Text());
    bulk_->SetText("");
  });
}

void MainForm::OnEntriesChanged() {
  const auto& entries = client_->connectionBar().entries();
  QStringList names;
  for (const auto& name : entries) names.append(Shown(name));
  QStringList shown;
  for (int i = 0; i < connections_->count(); ++i) shown.append(connections_->itemText(i));
  // A site renamed in the manager leaves the count as it was: the names are what counts.
  if (names != shown) {
    connections_->clear();
    connections_->addItems(names);
  }
  connections_->setCurrentIndex(client_->connectionBar().selected());
}

void MainForm::OnTextsChanged() {
  const auto& bar = client_->connectionBar();
  site_->setText(Shown(bar.site()));
  pport_->setText(Shown(bar.pport()));
  sport_->setText(Shown(bar.sport()));
}

bool MainForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == systemRowMate_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
    followSystemRow_();
  }
  if (watched == mainView_ && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
    if (!windowSize_.isActive()) windowSize_.start();
  }
  if (watched == hotSpot_ && event->type() == QEvent::MouseButtonDblClick) {
    ToggleDebugFrame();
    return true;
  }
  // A look at the status panel ends with the typing going on in the input line: a button
  // released over the status tabs themselves, not over one of their controls.
  if ((watched == infoTabs_ || watched == infoTabBar_) && event->type() == QEvent::MouseButtonRelease) FocusInputLine();
  if (watched == input_ && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    Guarded("Text1", [this] { client_->OnInputEscape(); });
  }
  if (watched == input_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      RecallInput(key == Qt::Key_Up);
      return true;
    }
    if (OnInputKey(static_cast<QKeyEvent*>(event))) return true;
  }
  // A middle click pastes the selection: several lines of it are sent as typed Enter would.
  if (watched == input_ && event->type() == QEvent::MouseButtonRelease &&
      static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton) {
    if (PasteIntoInput(QGuiApplication::clipboard()->text(QClipboard::Selection))) return true;
  }
  return QMainWindow::eventFilter(watched, event);  // the key goes on to the box
}

// Up and Down walk through the lines typed before. Not while a password is typed: the walk
// would keep what is in the box as the line to come back to.
void MainForm::RecallInput(bool older) {
  if (input_->echoMode() != QLineEdit::Normal) return;
  Guarded("Text1", [this, older] {
    auto& history = client_->inputHistory();
    const auto line = older ? history.Older(TypedBytes(input_->text())) : history.Newer();
    if (line) input_->setText(TypedText(*line));
  });
}

void MainForm::OnWindowLabelChanged(int k) {
  // Tabs 2..5 of the output tab set are the custom windows 1..4.
  if (tab1_ != nullptr) tab1_->setTabText(k + 1, Shown(client_->windowLabels().Label(k)));
}

// Whole characters of the main window's font that fit in its text area.
void MainForm::ReportWindowSize() {
  const QFontMetricsF metrics(mainView_->font());
  const double margin = 2 * mainView_->document()->documentMargin();
  const double width = mainView_->viewport()->width() - margin;
  const double height = mainView_->viewport()->height() - margin;
  const int columns = std::max(1, static_cast<int>(width / std::max(1.0, metrics.horizontalAdvance(QLatin1Char('M')))));
  const int rows = std::max(1, static_cast<int>(height / std::max(1.0, metrics.lineSpacing())));
  Guarded("windowSize", [this, columns, rows] { client_->OnWindowSizeChanged(columns, rows); });
}

void MainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  layout_.Apply(event->size());
}

// The tab sets lay out their pages only once shown, and the controls on those pages are placed
// relative to them: the first showing places everything again.
void MainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  layout_.Apply(size());
  ReportWindowSize();  // known from the first showing on, before any server can ask
  FocusInputLine();  // typing starts in the input line
}

void MainForm::closeEvent(QCloseEvent* event) {
  bool mayClose = true;
  Guarded("Unload", [this, &mayClose] { mayClose = client_->MayClose(); });
  // The pages show what a save or a discard left in the boxes.
  triggerPage_->ShowEditor();
  macroPage_->ShowEditor();
  if (!mayClose) {
    event->ignore();
    return;
  }
  Guarded("Unload", [this] { client_->Unload(); });
  flagsForm_->hide();
  bulk_->hide();
  event->accept();
}

void MainForm::OnConnected() { Guarded("Connected", [this] { client_->OnConnected(); }); }
void MainForm::OnDataArrival() { Guarded("DataArrival", [this] { client_->OnDataArrival(); }); }
void MainForm::OnClosed() { Guarded("Closed", [this] { client_->OnClosed(); }); }
bool MainForm::HoldsUnread() const { return client_ != nullptr && client_->HoldsUnread(); }
void MainForm::OnError(int number, const std::string& description, std::int32_t statusCode) {
  Guarded("Error", [&] { client_->OnError(number, description, statusCode); });
}

}  // namespace bw
