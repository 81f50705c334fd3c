#pragma once

#include <cstdint>
#include <string>

#include "history/session_history.h"
#include "history/session_log.h"
#include "net/socket.h"
#include "output/window_writer.h"

namespace bw {

// S_SendData: the one way text reaches the server. ";;" becomes a line end, the empty-command
// marker "\." goes, and the text is logged, echoed in the main window, kept in the history and
// sent, in that order. Nothing happens while not connected. While the server echoes what is
// typed itself (a password prompt), the text is only sent.
class SendPath {
 public:
  SendPath(Socket& socket, SessionLog& log, WindowWriter& writer, SessionHistory& history)
      : socket_(socket), log_(log), writer_(writer), history_(history) {}

  // The caller's text is changed by the two conversions.
  void S_SendData(std::string& text);
  // A typed line that is a secret (the server echoes for itself, as at a password prompt):
  // sent exactly as typed with its line end, and written nowhere. False when not connected.
  bool SendSecret(const std::string& line);
  // How many texts have been dropped for want of a connection, so a caller can tell the
  // player that what they typed went nowhere.
  std::uint64_t dropped() const { return dropped_; }

 private:
  Socket& socket_;
  SessionLog& log_;
  WindowWriter& writer_;
  SessionHistory& history_;
  std::uint64_t dropped_ = 0;
};

}  // namespace bw
