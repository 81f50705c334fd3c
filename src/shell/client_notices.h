#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "output/window_writer.h"

namespace bw {

// What the client itself tells the player in the main window: what happened to the
// connection, a line that could not be sent, a macro or statement that does not exist, and
// #HELP's list. Each is a line of its own in the client's colour, through the window writer's
// local road, so none of it is logged, kept in the history or offered to the triggers.
// It also follows the connection from Connect to its end, for the wording and for whoever
// shows the connection's state elsewhere (the tray icon's tooltip).
class ClientNotices {
 public:
  using StateFn = std::function<void(const std::string& summary)>;

  explicit ClientNotices(WindowWriter& writer) : writer_(writer) {}
  // Told Summary() whenever the connection starts, is made or ends.
  void SetStateListener(StateFn listener) { listener_ = std::move(listener); }

  // Connect pressed for host:port; `siteName` is the saved site's name, "" for a typed address.
  void Connecting(const std::string& host, std::uint16_t port, const std::string& siteName);
  // `security` is the socket's own description of the encryption, "" for plain telnet.
  void Connected(const std::string& security);
  void ClosedByServer();
  // The socket's error: the connection was lost, or it could not be made.
  void Failed(const std::string& description);
  void Disconnected();

  void NotSent();
  void NoSuchMacro(std::string_view name, char macroPrefix);
  void UnknownStatement(std::string_view keyword);
  void Help(std::span<const std::string_view> lines);

  // "connected to Site (host:port)", "connecting to host:port", "not connected" ...
  std::string Summary() const;

 private:
  enum class Phase { kIdle, kConnecting, kConnected };
  void Write(std::string_view line) { writer_.WriteLocal(line); }
  void Enter(Phase phase);

  WindowWriter& writer_;
  StateFn listener_;
  Phase phase_ = Phase::kIdle;
  std::string address_;  // host:port of the connection being made or held
  std::string siteName_;
};

}  // namespace bw
