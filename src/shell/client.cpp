#include "shell/client.h"

#include <cmath>
#include <system_error>
#include <utility>

#include "commands/bulk_send.h"
#include "core/text.h"
#include "status/gmcp_status.h"
#include "net/init_string.h"
#include "shell/program_dir.h"
#include "trigger/fire_triggers.h"
#include "trigger/trigger_loader.h"
#include "sites/site_file.h"

namespace bw {
namespace {

// The connect step refuses what no socket could use; the refusal takes the error path.
constexpr int kRefusedInput = -1;

// A port text is a whole number 1..65535, blanks around it allowed.
bool ParsePort(const std::string& text, std::uint16_t* port) {
  const std::string digits = Trim(text);
  if (digits.empty() || digits.size() > 5) return false;
  long value = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  if (value < 1 || value > 65535) return false;
  *port = static_cast<std::uint16_t>(value);
  return true;
}

}  // namespace

Client::Client(ClientPorts ports, ClientOptions options)
    : ports_(ports),
      options_(std::move(options)),
      trace_(windows_.text[kDebugWindow]),
      budget_([this](std::string_view m) { trace_(m); }),
      writer_(windows_, trace_, graphicsMode,
              [this](const std::string& answer) {
                std::string text = answer;
                S_SendData(text);
              }),
      notices_(writer_),
      log_(options_.programDir, trace_,
           [this](const std::string& text) {
             writer_.WriteLocal(text);  // where the player is looking, and in a box that waits for them
             ports_.ui.ShowNotice("Brackwater", text);
           }),
      sendPath_(ports_.socket, log_, writer_, history_),
      variables_([this](std::string_view m) { trace_(m); }, [this] { return ports_.clock.SecondsSinceMidnight(); },
                 &budget_),
      commands_(*this, variables_, options_.programDir / "macros", [this](std::string_view m) { trace_(m); }, &budget_),
      statements_(*this, flags_, variables_, windowLabels_, [this](std::string_view m) { trace_(m); }, &budget_),
      queue_([this](std::string_view m) { trace_(m); }),
      inputHistory_([this](std::string_view m) { trace_(m); }),
      status_([this](std::string_view m) { trace_(m); }, [this] { return trace_.enabled(); }),
      pipeline_(*this, [this](std::string_view m) { trace_(m); }, graphicsMode, cleanerText),
      triggerEditor_(options_.programDir, UserPrompts(), [this] { ReloadTriggers(); }, [this](std::string_view m) { trace_(m); }),
      macroEditor_(options_.programDir / "macros", commands_.macroOverrideDir, UserPrompts(),
                   [this](std::string_view m) { trace_(m); }),
      historyViewer_(HistoryViewerPorts{
          history_, HistoryWindows(),
          [this] { return SiteLogFolder(options_.programDir, currentSite.shortName); },
          [this] { ports_.ui.ProcessPendingEvents(); }, [this](std::string_view m) { trace_(m); }}),
      wire_(options_.programDir, [this](std::string_view m) { trace_(m); }) {
  // The editors open and save files in the encoding of the site chosen in the selector.
  const auto siteUtf8 = [this] { return CurrentSiteOptions().encoding == SiteEncoding::kUtf8; };
  triggerEditor_.SetSiteUtf8(siteUtf8);
  macroEditor_.SetSiteUtf8(siteUtf8);
  // Negotiation answers go straight out: they are the protocol's, not the player's lines.
  writer_.SetProtocolAnswer([this](std::string_view answer) {
    if (ports_.socket.CanSend()) ports_.socket.Send(std::string(answer));
  });
  writer_.SetServerEchoObserver([this](bool on) { ports_.ui.SetInputHidden(on); });
  notices_.SetStateListener([this](const std::string& summary) { ports_.ui.ShowConnectionState(summary); });
}

Client::~Client() = default;

EditorPrompts Client::UserPrompts() {
  return {[this](const std::string& title, const std::string& text) { return ports_.ui.AskEditorQuestion(title, text); },
          [this](const std::string& title, const std::string& text) { ports_.ui.ShowEditorMessage(title, text); },
          [this](const std::string& title, const std::string& text) { return ports_.ui.AskUnsavedEdits(title, text); }};
}

bool Client::MayClose() { return triggerEditor_.MayDropEdits() && macroEditor_.MayDropEdits(); }

void Client::Start() {
  std::string error;
  if (!InstallProgramDir(options_.programDir, &error)) trace_("Program directory: " + error);
  for (const std::string& problem : CreateMissingFolders(options_.programDir)) trace_("Folder not made: " + problem);

  preferences_.Load(PreferencesFile::PathIn(options_.programDir), [this](std::string_view m) { trace_(m); });
  ApplyPreferences();

  // In this order: later steps read what earlier ones set (the flags dialog shows the reset
  // flags, the selector's first site fills the bar, the lists read the folders).
  cleanerText = true;
  graphicsMode = true;
  writer_.ResetStates();
  ports_.ui.ShowFirstTabs();
  logDate = ports_.clock.Today();
  ReloadTriggers();
  ports_.ui.CreateBulkDialog();
  ports_.ui.CreateFlagsDialog();
  flags_.Reset();
  status_.Clear();
  ports_.random.Seed(static_cast<std::uint32_t>(std::fmod(ports_.clock.SecondsSinceMidnight() * 1000.0, 4294967296.0)));
  bar_.SetTexts(options_.defaultHost, "23", "5023");
  LoadSitesIntoSelector();
  historyViewer_.RefreshLogFiles();
  triggerEditor_.Refresh();
  macroEditor_.ListMain();
  triggerEditor_.New();
  macroEditor_.New();
  SetButtonsIdle();
  inputHistory_.Load(InputHistoryPath());
}

bool Client::SavePreferences(const Preferences& preferences) {
  preferences_.Set(preferences);
  ApplyPreferences();
  return preferences_.Save(PreferencesFile::PathIn(options_.programDir), [this](std::string_view m) { trace_(m); });
}

void Client::ApplyPreferences() {
  const Preferences& p = preferences_.Get();
  windows_.limit[kMainWindow] = p.mainWindowLimit;
  // A smaller limit takes effect now, not at the next text.
  windows_.text[kMainWindow].KeepWithin(p.mainWindowLimit, p.mainWindowLimit > kWindowLimits[kMainWindow]);
  writer_.SetEchoColour(p.echoColour);
  history_.SetMemoryCapMiB(p.historyMemoryMb);
}

void Client::Unload() {
  historyViewer_.CancelLoading();
  ports_.socket.Close();
}

HistoryWindowPort Client::HistoryWindows() {
  return HistoryWindowPort{[this](int w) { writer_.ClearWindow(w); },
                           [this](std::string_view text, int w) { writer_.WriteReplay(text, w); },
                           [this](int w) { return window(w).Length(); }};
}

void Client::Terminate() {
  inputHistory_.Save(InputHistoryPath());
  log_.CloseLog();
  ports_.socket.Close();
}

void Client::ChooseSite(int index) { siteChoice_.Choose(index); }

void Client::OnSiteManagerClosed() { LoadSitesIntoSelector(); }

void Client::LoadSitesIntoSelector() {
  LoadSiteList(SiteFilePath(options_.programDir), siteList, [this](std::string_view m) { trace_(m); });
  wire_.LoadOptions();
  siteChoice_.ShowList();
}

void Client::OnConnectClicked() {
  const std::string host = bar_.site();
  const std::string portText = bar_.pport();
  std::uint16_t port = 0;
  std::string refusal;
  if (Trim(host).empty()) refusal = "No host name given";
  else if (!ParsePort(portText, &port)) refusal = "Port \"" + portText + "\" is not a whole number in 1..65535";
  if (refusal.empty()) {
    siteChoice_.ChooseByAddress(host, port);
    wire_.Begin(currentSite.shortName, host, port);
    const bool sitesOwnServer = bar_.selected() >= 0 && currentSite.host == host && currentSite.port == port;
    notices_.Connecting(host, port, sitesOwnServer ? currentSite.name : std::string());
    ApplySiteOptions(wire_.options());
    ports_.socket.Connect(host, port, wire_.connectOptions());
  }

  SetButtonsBusy();
  trace_("hinstance:" + std::to_string(options_.instance.handle));
  trace_(std::string("prev instance:") + (options_.instance.previousInstance ? "True" : "False"));
  if (!refusal.empty()) OnError(kRefusedInput, refusal, 0);
}

bool Client::ConnectToSite(const std::string& shortName) {
  if (!siteChoice_.ChooseByShortName(shortName)) return false;
  OnConnectClicked();
  return true;
}

void Client::ApplySiteOptions(const SiteOptions& site) {
  const bool utf8 = site.encoding == SiteEncoding::kUtf8;
  writer_.SetUtf8(utf8);
  pipeline_.SetUtf8(utf8);
  trace_.SetUtf8(utf8);
  historyViewer_.SetUtf8(utf8);
  writer_.SetFullColour(site.fullColour);
  const char prefix = IsValidMacroPrefix(site.macroPrefix) ? site.macroPrefix : '@';
  commands_.macroPrefix = prefix;
  statements_.macroPrefix = prefix;
  statements_.utf8Text = utf8;
  writer_.SetNaws({});
  if (site.naws) writer_.SetNaws([this] { SendToServer(wire_.NawsAgreed()); });
  commands_.utf8Text = utf8;
  if (!site.gmcp) {
    writer_.SetGmcp({});
    pipeline_.SetGmcp({});
    return;
  }
  writer_.SetGmcp({[this] { SendToServer(wire_.GmcpAnswer()); }});
  // The character's vitals come as GMCP messages and reach the panel as status fields do, in
  // stream order with the status blocks.
  pipeline_.SetGmcp([this](std::string_view message) {
    for (const std::string& field : GmcpStatusFields(message, [this](std::string_view m) { trace_(m); })) {
      status_.InterpretStatusField(field);
    }
  });
}

// A protocol answer goes straight out: it is not a line the player sent.
void Client::SendToServer(const std::string& bytes) {
  if (!bytes.empty() && ports_.socket.CanSend()) ports_.socket.Send(bytes);
}

void Client::OnWindowSizeChanged(int columns, int rows) {
  SendToServer(wire_.NawsResized(columns, rows, writer_.agreement().InEffect(OptionAgreement::Side::kClient, kNawsOption)));
}

void Client::ConnectTo(const std::string& host, std::uint16_t port) {
  siteChoice_.ChooseNone(host, port);
  OnConnectClicked();
}

void Client::OnDisconnectClicked() {
  ports_.socket.Close();
  log_.CloseLog();
  SetButtonsIdle();
  notices_.Disconnected();
}

void Client::OnConnected() {
  // A command or status block cut off by the last connection's end would swallow the new
  // server's first text.
  pipeline_.Reset();
  writer_.BeginConnection();  // nothing agreed with the last server holds, its password prompt is over
  wire_.OnConnected();
  const std::string security = ports_.socket.Security();
  if (!security.empty()) trace_("Connected with " + security);
  notices_.Connected(security);
  if (!windows_.state[kMainWindow].serverPending.empty()) {
    trace_("Unfinished command of the last connection dropped");
    windows_.state[kMainWindow].serverPending.clear();
  }
  windows_.state[kMainWindow].serverSb.Reset();
  OpenDailyLog();
  ports_.ui.FocusInputLine();
  const SiteRecord* site = siteChoice_.Selected();
  if (site == nullptr || site->initString.empty() || !wire_.MaySendInitString(*site)) return;
  // Straight to the socket: the init string is not echoed, logged or kept in the history.
  ports_.socket.Send(ExpandInitString(site->initString));
}

void Client::OnDataArrival() {
  if (ports_.socket.State() != kSocketConnected) return;
  if (!wire_.compressing()) {
    const std::string received = ports_.socket.TakeReceived();
    WorkBudget::Scope work(budget_, received.size());
    pipeline_.OnReceived(received, ports_.clock.SecondsSinceMidnight());
    return;
  }
  // While the stage has not yet read all of an earlier receipt, what came since waits in the
  // socket: the backlog stays one receipt long however much that receipt inflates to.
  const std::string received = wire_.hungry() ? ports_.socket.TakeReceived() : std::string();
  // Inflated text costs the event what received text earns it, so a receipt that inflates to
  // a great deal is handed on over many events, with the window's own events between them.
  WorkBudget::Scope event(budget_, received.size());
  constexpr std::uint64_t kPieceCost = Mccp2Stream::kMaxPiece * WorkBudget::kPerInputByte;
  const bool readable = wire_.Receive(
      received, [this] { return ports_.socket.State() == kSocketConnected; },
      [this] { return budget_.Affords(kPieceCost); },
      [this](const std::string& answer) { ports_.socket.Send(answer); },
      [this](const std::string& piece) {
        budget_.Spend(piece.size() * WorkBudget::kPerInputByte);
        // Each inflated piece is a received block of its own, with its own budget.
        WorkBudget::Scope work(budget_, piece.size());
        pipeline_.OnReceived(piece, ports_.clock.SecondsSinceMidnight());
      });
  if (!readable) {
    notices_.Failed("the compressed stream is corrupt");
    EndConnection();
  }
}

void Client::ReloadTriggers() {
  variables_.Clear();
  normalTriggers_.Clear();
  globalTriggers_.Clear();
  const TraceFn trace = [this](std::string_view m) { trace_(m); };
  TriggerList normal, global;
  LoadTriggerFolder(normal, options_.programDir / "triggers", "/triggers", trace);
  LoadTriggerFolder(global, options_.programDir / "gtriggers", "/gtriggers", trace);
  normalTriggers_.Assign(std::move(normal));
  globalTriggers_.Assign(std::move(global));
}

void Client::FireGlobalTriggers(std::string_view block) {
  FireTriggers(globalTriggers_, block, flags_, [this](std::string_view m) { trace_(m); },
               [this](const CommandText& command) { commands_.RunCommandLines(command); }, &budget_);
}

void Client::FireNormalTriggers(std::string_view line) {
  FireTriggers(normalTriggers_, line, flags_, [this](std::string_view m) { trace_(m); },
               [this](const CommandText& command) { commands_.RunCommandLines(command); }, &budget_);
}

void Client::OnInputEnter(std::string text) {
  // While the main window shows nothing of what is typed, or the server echoes it itself, the
  // line is a secret such as a password: it is never kept.
  const WindowState& main = windows_.state[kMainWindow];
  if (main.ink && !main.serverEchoes) inputHistory_.Add(text);
  else inputHistory_.EndWalk();
  if (main.serverEchoes) {
    // Not a command for the client either: a "#", "@", "%" or ";;" in a password means
    // nothing, and running it would write it into the trace.
    if (!sendPath_.SendSecret(text)) notices_.NotSent();
    return;
  }
  // An empty line still reaches the server, as a bare line end.
  if (text.empty()) text = "\\.";
  WorkBudget::Scope work(budget_, text.size());
  RunTyped(text);
}

void Client::OnBulkSend(std::string text) { RunTyped(BulkCommandText(std::move(text))); }

void Client::RunTyped(const std::string& text) {
  const std::uint64_t dropped = sendPath_.dropped();
  commands_.RunCommandLines(text);
  if (sendPath_.dropped() != dropped) notices_.NotSent();
}

void Client::OnInputEscape() { ports_.ui.HideMainWindow(); }

void Client::S_SendDataNoSpam(const std::string& text) {
  queue_.S_SendDataNoSpam(text, [this](std::string& t) { S_SendData(t); });
}

int Client::OnQueueTick() {
  const int next = SendQueue::NextIntervalMs(ports_.random.Next());
  WorkBudget::Scope work(budget_, 0);
  // A failure inside the tick is ignored: the next tick comes as usual.
  try {
    if (queue_.Tick([this](std::string& t) { S_SendData(t); }) == SendQueue::TickResult::kEndProgram) {
      log_.CloseLog();  // open files are closed; the closing handlers are skipped
      inputHistory_.Save(InputHistoryPath());
      ports_.ui.EndProgram();
    }
  } catch (const std::exception& e) {
    trace_(std::string("Queue: ") + e.what());
  }
  return next;
}

void Client::OnClosed() {
  EndConnection();
  notices_.ClosedByServer();
}

void Client::EndConnection() {
  ports_.socket.Close();
  SetButtonsIdle();
  log_.CloseLog();
}

void Client::OnError(int number, const std::string& description, std::int32_t statusCode) {
  ports_.socket.Close();
  const std::string line =
      "Sock " + std::to_string(number) + " " + description + " " + std::to_string(statusCode);
  trace_(line);
  log_.AppendLog(line);  // the log stays open after an error
  SetButtonsIdle();
  notices_.Failed(description);
  // The socket has been closed and the error told: a question asked now waits on nothing of
  // the connection.
  if (const std::string refused = ports_.socket.RefusedCertificate(); wire_.CanOfferTrust(refused)) {
    // The player may trust a certificate that failed verification for this one site.
    if (ports_.ui.AskYesNo("Brackwater", wire_.TrustQuestion(description, refused))) wire_.Trust(refused);
  } else {
    ports_.ui.ShowNotice("Brackwater", description);
  }
}

void Client::OnHousekeepingTick() {
  WorkBudget::Scope work(budget_, 0);
  std::error_code ec;
  const auto request = ShowRequestPath();
  if (std::filesystem::exists(request, ec)) {
    std::filesystem::remove(request, ec);
    ports_.ui.ShowMainWindow();
  }
  pipeline_.OnTick(ports_.clock.SecondsSinceMidnight());
  const LocalDate today = ports_.clock.Today();
  if (today != logDate) {
    log_.CloseLog();
    logDate = today;
    OpenDailyLog();
  }
}

void Client::OpenDailyLog() { log_.OpenDailyLog(ports_.clock.Today(), currentSite.shortName); }

void Client::SetButtonsIdle() {
  ports_.ui.SetConnectEnabled(true);
  ports_.ui.SetDisconnectEnabled(false);
}

void Client::SetButtonsBusy() {
  ports_.ui.SetConnectEnabled(false);
  ports_.ui.SetDisconnectEnabled(true);
}

}  // namespace bw
