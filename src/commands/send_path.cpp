#include "commands/send_path.h"

#include "core/text.h"

namespace bw {

void SendPath::S_SendData(std::string& text) {
  // Once the server has hung up this is silent too: a line that can't be sent is not shown,
  // logged or kept as sent.
  if (socket_.State() != kSocketConnected || !socket_.CanSend()) {
    ++dropped_;
    return;
  }
  // The separator goes first, so "a;\.;b" sends a literal ";;".
  text = Replace(Replace(text, ";;", kCrLf), "\\.", "");
  // While the server echoes for itself the line is a secret such as a password: it goes to
  // the server and nowhere else, not even as a mark (the server's own echo, if any, is there).
  if (writer_.serverEchoes()) {
    socket_.Send(text);
    return;
  }
  log_.AppendLog(text);
  // The echo may send a telnet answer through here; that inner send completes first.
  const std::string sent = text;
  writer_.WriteEcho(sent);
  history_.Append(sent);
  socket_.Send(sent);
}

bool SendPath::SendSecret(const std::string& line) {
  if (socket_.State() != kSocketConnected || !socket_.CanSend()) {
    ++dropped_;
    return false;
  }
  socket_.Send(line + std::string(kCrLf));
  return true;
}

}  // namespace bw
