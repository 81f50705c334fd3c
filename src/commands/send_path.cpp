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
  log_.AppendLog(text);
  // The echo may send a telnet answer through here; that inner send completes first.
  const std::string sent = text;
  writer_.WriteEcho(sent);
  history_.Append(sent);
  socket_.Send(sent);
}

}  // namespace bw
