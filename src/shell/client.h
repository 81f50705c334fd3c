#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/local_date.h"
#include "core/preferences.h"
#include "commands/input_history.h"
#include "core/work_budget.h"
#include "commands/send_path.h"
#include "commands/send_queue.h"
#include "history/history_viewer.h"
#include "history/session_history.h"
#include "history/session_log.h"
#include "macro/command_runner.h"
#include "macro/flag_table.h"
#include "macro/macro_editor.h"
#include "macro/statement_runner.h"
#include "macro/variable_table.h"
#include "macro/window_labels.h"
#include "net/receive_pipeline.h"
#include "net/socket.h"
#include "output/debug_trace.h"
#include "output/rich_text.h"
#include "output/window_state.h"
#include "output/window_writer.h"
#include "shell/client_notices.h"
#include "shell/ports.h"
#include "sites/connection_bar.h"
#include "sites/site_choice.h"
#include "sites/site_record.h"
#include "trigger/trigger_editor.h"
#include "status/status_model.h"
#include "trigger/trigger_set.h"
#include "wire/site_wire.h"

namespace bw {

struct ClientPorts {
  Socket& socket;
  UserInterface& ui;
  Clock& clock;
  RandomSource& random;
  Pause& pause;
};

// Identifies this running copy in the connect trace.
struct InstanceInfo {
  std::int64_t handle = 0;        // the process id
  bool previousInstance = false;  // another copy holds the same program directory
};

struct ClientOptions {
  std::filesystem::path programDir;
  InstanceInfo instance;
  std::string defaultHost;  // the host box's text until a site fills it
};

// The composition root: owns the state of every subsystem and the handlers of every button,
// socket event and timer. Built with real ports by the Qt shell and with fakes by tests.
class Client : public SocketEvents, private ReceiveSink, private CommandHost, private StatementHost {
 public:
  Client(ClientPorts ports, ClientOptions options);
  ~Client() override;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Start-up, then the two steps of shutdown: closing the window, releasing it.
  void Start();
  // Asked before the window closes: false when the player keeps it open (unsaved edits).
  bool MayClose();
  void Unload();
  void Terminate();

  // Buttons and switches.
  void OnConnectClicked();
  // An address from outside (the command line): fills the connection bar with it and connects
  // as "C&onnect" does. As with a typed address, a saved site at that address is chosen, with
  // its options and init string; else none is.
  void ConnectTo(const std::string& host, std::uint16_t port);
  // The saved site with this short name (the command line's --site): chosen and connected to.
  // False, with a trace line, when there is none.
  bool ConnectToSite(const std::string& shortName);
  void OnDisconnectClicked();
  void OnDebugToggled(bool on) { trace_.SetEnabled(on); }
  void OnGraphicsToggled(bool on) { graphicsMode = on; }
  void OnCleanerTextToggled(bool on) { cleanerText = on; }
  // The main window's size in characters of its font, told at start and on every change
  // (at most a few times a second while it is dragged): sent to a server that asked for it.
  void OnWindowSizeChanged(int columns, int rows);
  // The user picked entry `index` of the connection selector.
  void ChooseSite(int index);
  // The site manager has closed: the file is the truth again.
  void OnSiteManagerClosed();
  // What the chosen site turns on beyond plain telnet (the defaults when it has no section).
  SiteOptions CurrentSiteOptions() const { return wire_.OptionsOf(currentSite.shortName); }
  // Whether typed text goes to the server as UTF-8, for the connection being made or made.
  bool TypedTextIsUtf8() const { return writer_.utf8(); }

  // The player's preferences, read at start-up; SavePreferences writes them to the file and
  // puts them in force at once (the view's font is the window's to apply).
  const Preferences& preferences() const { return preferences_.Get(); }
  bool SavePreferences(const Preferences& preferences);

  // Empties the variables and loads both trigger folders anew.
  void ReloadTriggers();
  const TriggerSet& normalTriggers() const { return normalTriggers_; }
  const TriggerSet& globalTriggers() const { return globalTriggers_; }

  // The once-a-second housekeeping timer.
  void OnHousekeepingTick();

  // Enter in the input line, with the typed text as bytes; Escape.
  void OnInputEnter(std::string text);
  void OnInputEscape();
  // "&Send" of the bulk dialog, with the dialog's text as bytes.
  void OnBulkSend(std::string text);
  // The lines typed with Enter, for Up and Down; read at start-up, written at the end.
  InputHistory& inputHistory() { return inputHistory_; }
  std::filesystem::path InputHistoryPath() const { return options_.programDir / InputHistory::kFileName; }
  // Runs a command text: macro calls, statements and lines for the server.
  void RunCommandLines(std::string_view text) { commands_.RunCommandLines(text); }
  // Text that then counts as received: window, log, triggers (no status blocks, no history).
  void ProcessIncoming(std::string block) override { pipeline_.ProcessIncoming(std::move(block)); }

  // The send queue and the no-spam send.
  void s_queuedata(const std::string& text) { queue_.s_queuedata(text); }
  void S_SendDataNoSpam(const std::string& text);
  // A tick of the Queue timer; returns the interval in milliseconds until the next one.
  int OnQueueTick();
  const SendQueue& sendQueue() const { return queue_; }

  // SocketEvents
  void OnConnected() override;
  void OnDataArrival() override;
  void OnClosed() override;
  void OnError(int number, const std::string& description, std::int32_t statusCode) override;
  bool HoldsUnread() const override { return ports_.socket.State() == kSocketConnected && wire_.holding(); }

  void DebugTrace(std::string_view message) { trace_(message); }
  void WriteWindow(std::string_view text, int w) override { writer_.WriteWindow(text, w); }
  // The one send path to the server: silent while not connected.
  void S_SendData(std::string& text) override { sendPath_.S_SendData(text); }
  void RunStatement(CommandText line) override { statements_.RunStatement(line); }

  RichText& window(int number) { return windows_.text.at(static_cast<std::size_t>(number)); }
  WindowState& windowState(int number) { return windows_.state.at(static_cast<std::size_t>(number)); }
  ConnectionBar& connectionBar() { return bar_; }
  SessionLog& log() { return log_; }
  SessionHistory& history() { return history_; }
  HistoryViewer& historyViewer() { return historyViewer_; }
  FlagTable& flags() { return flags_; }
  VariableTable& variables() { return variables_; }
  WindowLabels& windowLabels() { return windowLabels_; }
  CommandRunner& commands() { return commands_; }
  TriggerEditor& triggerEditor() { return triggerEditor_; }
  MacroEditor& macroEditor() { return macroEditor_; }
  StatusModel& status() { return status_; }
  const ReceivePipeline& pipeline() const { return pipeline_; }
  const std::filesystem::path& programDir() const { return options_.programDir; }
  std::filesystem::path ShowRequestPath() const { return options_.programDir / "show.txt"; }

  // Session state, named as the rest of the program knows it.
  bool cleanerText = true;
  bool graphicsMode = true;
  LocalDate logDate;
  SiteList siteList;
  SiteRecord currentSite;

 private:
  // ReceiveSink
  void InterpretStatusField(std::string_view field) override { status_.InterpretStatusField(field); }
  void AppendHistory(std::string_view block) override { history_.Append(block); }
  void WriteMainWindow(std::string_view block, bool fromServer) override {
    if (fromServer) writer_.WriteReceived(block);
    else writer_.WriteWindow(block, kMainWindow);
  }
  void AppendLog(std::string_view entry) override { log_.AppendLog(entry); }
  void FireGlobalTriggers(std::string_view block) override;
  void FireNormalTriggers(std::string_view line) override;

  // StatementHost
  void QueueData(const std::string& text, bool fromReceivedText) override { queue_.s_queuedata(text, fromReceivedText); }
  void RunCommandLines(const CommandText& text) override { commands_.RunCommandLines(text); }
  void ShowMessageBox(const std::string& text) override { ports_.ui.ShowMessageBox("Brackwater", text); }
  void HideMainWindow() override { ports_.ui.HideMainWindow(); }
  void SetMainInk(bool on) override { windows_.state[kMainWindow].ink = on; }
  void SetMacroOverrideDir(const std::string& dir) override { commands_.macroOverrideDir = dir; }
  void UnknownStatement(const std::string& keyword) override { notices_.UnknownStatement(keyword); }
  void ShowHelp(std::span<const std::string_view> lines) override { notices_.Help(lines); }

  // CommandHost
  void NoSuchMacro(const std::string& name) override { notices_.NoSuchMacro(name, commands_.macroPrefix); }

  // Wire options: the transport and the compressed stream.

  void SetButtonsIdle();
  void SetButtonsBusy();
  void ApplyPreferences();
  void SendToServer(const std::string& bytes);
  // The connection is over: socket closed, buttons idle, log closed.
  void EndConnection();
  // Runs a text the player typed or sent from the Bulk dialog, and tells them when some of it
  // could not go out for want of a connection.
  void RunTyped(const std::string& text);
  // The chosen site's options for the connection about to be made.
  void ApplySiteOptions(const SiteOptions& options);
  EditorPrompts UserPrompts();
  void OpenDailyLog();
  void LoadSitesIntoSelector();
  HistoryWindowPort HistoryWindows();

  ClientPorts ports_;
  ClientOptions options_;
  OutputWindows windows_;
  class DebugTrace trace_;
  WorkBudget budget_;  // shared by everything one event starts
  WindowWriter writer_;
  ClientNotices notices_;
  SessionHistory history_;
  SessionLog log_;
  ConnectionBar bar_;
  SiteChoice siteChoice_{siteList, currentSite, bar_, [this](std::string_view m) { trace_(m); }};
  SendPath sendPath_;
  FlagTable flags_;
  VariableTable variables_;
  WindowLabels windowLabels_;
  CommandRunner commands_;
  StatementRunner statements_;
  SendQueue queue_;
  InputHistory inputHistory_;
  TriggerSet normalTriggers_;
  TriggerSet globalTriggers_;
  StatusModel status_;
  ReceivePipeline pipeline_;
  TriggerEditor triggerEditor_;
  MacroEditor macroEditor_;
  HistoryViewer historyViewer_;
  SiteWire wire_;
  PreferencesFile preferences_;
};

}  // namespace bw
