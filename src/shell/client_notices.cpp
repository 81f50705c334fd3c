#include "shell/client_notices.h"

namespace bw {

void ClientNotices::Connecting(const std::string& host, std::uint16_t port, const std::string& siteName) {
  // An IPv6 address is bracketed, so its port stays readable.
  const bool ipv6 = host.find(':') != std::string::npos;
  address_ = (ipv6 ? "[" + host + "]" : host) + ":" + std::to_string(port);
  siteName_ = siteName;
  Enter(Phase::kConnecting);
}

void ClientNotices::Connected(const std::string& security) {
  Write("Connected to " + address_ + (security.empty() ? "" : " (" + security + ")"));
  Enter(Phase::kConnected);
}

void ClientNotices::ClosedByServer() {
  Write("Connection closed by the server");
  Enter(Phase::kIdle);
}

void ClientNotices::Failed(const std::string& description) {
  // Only a connection that was made can be lost; an attempt that never got there says where
  // it was going, and a refusal before any attempt (no host, a bad port) says just why.
  switch (phase_) {
    case Phase::kConnected: Write("Connection lost: " + description); break;
    case Phase::kConnecting: Write("Could not connect to " + address_ + ": " + description); break;
    case Phase::kIdle: Write("Could not connect: " + description); break;
  }
  Enter(Phase::kIdle);
}

void ClientNotices::Disconnected() {
  Write("Disconnected");
  Enter(Phase::kIdle);
}

void ClientNotices::NotSent() { Write("Not connected: the line was not sent (Connect is Alt+O)"); }

void ClientNotices::NoSuchMacro(std::string_view name, char macroPrefix) {
  const std::string call = std::string(1, macroPrefix) + std::string(name);
  Write("No macro named \"" + std::string(name) + "\": type \\." + call +
        " to send the line as it is, or choose another macro prefix for this site");
}

void ClientNotices::UnknownStatement(std::string_view keyword) {
  Write("Unknown statement: #" + std::string(keyword) + " (type #HELP for the list)");
}

void ClientNotices::Help(std::span<const std::string_view> lines) {
  for (const std::string_view line : lines) Write(line);
}

std::string ClientNotices::Summary() const {
  const std::string where = siteName_.empty() ? address_ : siteName_ + " (" + address_ + ")";
  switch (phase_) {
    case Phase::kConnecting: return "connecting to " + where;
    case Phase::kConnected: return "connected to " + where;
    case Phase::kIdle: break;
  }
  return "not connected";
}

void ClientNotices::Enter(Phase phase) {
  phase_ = phase;
  if (listener_) listener_(Summary());
}

}  // namespace bw
