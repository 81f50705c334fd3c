#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <memory>

#include "shell/client.h"
#include "shell/qt/guarded.h"
#include "shell/qt/main_layout.h"
#include "shell/qt/qt_link_opener.h"
#include "shell/qt/qt_socket.h"
#include "shell/std_ports.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace bw {

class Bulk;
class FlagsForm;
class HelpWindow;
class MainWindowHider;
class MacroEditorPage;
class RichTextView;
class TriggerEditorPage;
class StatusPanel;

// The main window: every control of the client, each named after its role, and the Qt side
// of the user-interface port. It owns the Client and the real ports and forwards every click,
// key, timer tick and socket event to it.
class MainForm : public QMainWindow,
                 public UserInterface,
                 public ConnectionBarObserver,
                 public SocketEvents,
                 public WindowLabelsObserver {
  Q_OBJECT

 public:
  explicit MainForm(ClientOptions options, QWidget* parent = nullptr);
  ~MainForm() override;

  Client& client() { return *client_; }

  // Where the links of the output windows and of the help open: the desktop's browser, or
  // what a test puts in its place.
  void SetLinkOpener(LinkOpener* opener);
  // "Preferences" (Ctrl+,) and the help window (F1).
  void OpenPreferences();
  void OpenHelp();
  // The output windows' font size in force: the preference's, or what Ctrl and the wheel,
  // Ctrl++ and Ctrl+- made of it since (kept until the program ends, never saved).
  double outputFontPoints() const { return outputPoints_; }
  void SetOutputFontPoints(double points);

  // UserInterface
  void SetConnectEnabled(bool enabled) override;
  void SetDisconnectEnabled(bool enabled) override;
  void FocusInputLine() override;
  void HideMainWindow() override;
  void ShowMainWindow() override;
  void ShowNotice(const std::string& title, const std::string& text) override;
  void ShowMessageBox(const std::string& title, const std::string& text) override;
  bool AskYesNo(const std::string& title, const std::string& text) override;
  void ShowEditorMessage(const std::string& title, const std::string& text) override;
  bool AskEditorQuestion(const std::string& title, const std::string& text) override;
  UnsavedChoice AskUnsavedEdits(const std::string& title, const std::string& text) override;
  void ProcessPendingEvents() override;
  void EndProgram() override;
  void ShowFirstTabs() override;
  void CreateBulkDialog() override;
  void CreateFlagsDialog() override;
  void SetInputHidden(bool hidden) override;
  void ShowConnectionState(const std::string& summary) override;

  // A later copy of the program was started: a hidden window comes back. Whether it was hidden.
  bool ShowIfHidden();
  MainWindowHider& hider() { return *hider_; }

  // ConnectionBarObserver
  void OnEntriesChanged() override;
  void OnTextsChanged() override;

  // WindowLabelsObserver: the custom windows' tab captions
  void OnWindowLabelChanged(int k) override;

  // SocketEvents, each handed to the client under the guard
  void OnConnected() override;
  void OnDataArrival() override;
  void OnClosed() override;
  void OnError(int number, const std::string& description, std::int32_t statusCode) override;
  bool HoldsUnread() const override;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  int Px(int twips) const;
  std::string TypedBytes(const QString& text) const;
  QString TypedText(const std::string& bytes) const;
  void ToggleDebugFrame();
  void Place(QWidget* widget, int left, int top, int width, int height) const;
  void BuildLeftColumn(QWidget* central);
  void BuildPlayGround(QWidget* central);
  QWidget* BuildSystemTab();
  void AddSystemTabButtons(QWidget* page, QWidget* rowMate);
  void ConnectOutputViews();
  void AddShortcuts();
  void SetInputHints();
  bool OnInputKey(QKeyEvent* key);
  bool PasteIntoInput(const QString& text);
  void OpenSiteManager();
  void OpenBulk();
  void RecallInput(bool older);
  RichTextView* AddWindowView(int number, const char* name, QWidget* parent);
  void ReportWindowSize();
  // Runs a handler of the client; a failure is reported in the debug trace, never to the user.
  template <typename F>
  void Guarded(const char* where, F&& handler) {
    RunGuarded(where, [this](const std::string& m) { client_->DebugTrace(m); }, std::forward<F>(handler));
  }

  QtSocket socket_;
  SystemClock clock_;
  MersenneRandom random_;
  ThreadPause pause_;
  std::unique_ptr<Client> client_;
  QTimer housekeeping_;
  QTimer queue_;
  QTimer windowSize_;  // gathers a drag's sizes into a few reports a second
  MainLayout layout_{this};

  QComboBox* connections_ = nullptr;
  QLineEdit* site_ = nullptr;
  QLineEdit* pport_ = nullptr;
  QLineEdit* sport_ = nullptr;
  QPushButton* connect_ = nullptr;
  QPushButton* disconnect_ = nullptr;
  QLineEdit* input_ = nullptr;
  RichTextView* mainView_ = nullptr;
  QLabel* hotSpot_ = nullptr;
  QWidget* infoTabs_ = nullptr;
  QWidget* infoTabBar_ = nullptr;
  QTabWidget* tab1_ = nullptr;
  TriggerEditorPage* triggerPage_ = nullptr;
  MacroEditorPage* macroPage_ = nullptr;
  FlagsForm* flagsForm_ = nullptr;
  Bulk* bulk_ = nullptr;
  StatusPanel* statusPanel_ = nullptr;
  QtLinkOpener desktopLinks_;
  LinkOpener* linkOpener_ = &desktopLinks_;
  HelpWindow* help_ = nullptr;
  QWidget* systemRowMate_ = nullptr;  // the last of the System tab's row; the added buttons follow it
  std::function<void()> followSystemRow_;
  double outputPoints_ = Preferences::kClassicFontPoints;
  MainWindowHider* hider_ = nullptr;
};

}  // namespace bw
