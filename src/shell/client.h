#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "core/local_date.h"
#include "history/session_log.h"
#include "net/socket.h"
#include "output/debug_trace.h"
#include "output/rich_text.h"
#include "output/window_state.h"
#include "output/window_writer.h"
#include "shell/ports.h"
#include "sites/connection_bar.h"
#include "sites/site_record.h"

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
class Client : public SocketEvents {
 public:
  Client(ClientPorts ports, ClientOptions options);
  ~Client() override;
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Start-up, then the two steps of shutdown: closing the window, releasing it.
  void Start();
  void Unload();
  void Terminate();

  // Buttons and switches.
  void OnConnectClicked();
  void OnDisconnectClicked();
  void OnDebugToggled(bool on) { trace_.SetEnabled(on); }
  void OnGraphicsToggled(bool on) { graphicsMode = on; }
  void OnCleanerTextToggled(bool on) { cleanerText = on; }
  // The user picked entry `index` of the connection selector.
  void ChooseSite(int index);

  // The once-a-second housekeeping timer.
  void OnHousekeepingTick();

  // SocketEvents
  void OnConnected() override;
  void OnDataArrival() override;
  void OnClosed() override;
  void OnError(int number, const std::string& description, std::int32_t statusCode) override;

  void DebugTrace(std::string_view message) { trace_(message); }
  void WriteWindow(std::string_view text, int w) { writer_.WriteWindow(text, w); }
  // The one send path to the server: silent while not connected.
  void S_SendData(const std::string& text);

  RichText& window(int number) { return windows_.text.at(static_cast<std::size_t>(number)); }
  WindowState& windowState(int number) { return windows_.state.at(static_cast<std::size_t>(number)); }
  ConnectionBar& connectionBar() { return bar_; }
  SessionLog& log() { return log_; }
  const std::filesystem::path& programDir() const { return options_.programDir; }
  std::filesystem::path ShowRequestPath() const { return options_.programDir / "show.txt"; }

  // Session state, named as the rest of the program knows it.
  bool cleanerText = true;
  bool graphicsMode = true;
  LocalDate logDate;
  SiteList siteList;
  SiteRecord currentSite;

 private:
  void SetButtonsIdle();
  void SetButtonsBusy();
  void OpenDailyLog();

  ClientPorts ports_;
  ClientOptions options_;
  OutputWindows windows_;
  class DebugTrace trace_;
  WindowWriter writer_;
  SessionLog log_;
  ConnectionBar bar_;
};

}  // namespace bw
