#pragma once

#include <cstdint>
#include <string>

namespace bw {

// Socket states as the rest of the program reads them; only kSocketConnected is relied on.
enum SocketState : int {
  kSocketClosed = 0,
  kSocketResolving = 4,
  kSocketConnecting = 6,
  kSocketConnected = 7,
  kSocketClosing = 8,
};

// The one TCP client connection to a game server. Text is bytes, one character per byte,
// passed through unchanged in both directions.
class Socket {
 public:
  virtual ~Socket() = default;
  // Starts connecting and returns at once; the outcome arrives as an event.
  virtual void Connect(const std::string& host, std::uint16_t port) = 0;
  virtual int State() const = 0;
  // Whether sent bytes can still reach the server. After the server hangs up, State() still
  // reads connected until the hang-up has been reported, so that the bytes before it can be
  // read; nothing can be sent in that time.
  virtual bool CanSend() const { return State() == kSocketConnected; }
  virtual void Send(const std::string& bytes) = 0;
  // Every byte received since the last call.
  virtual std::string TakeReceived() = 0;
  // Allowed in any state; no event follows a close that the program asked for.
  virtual void Close() = 0;
};

// What the socket reports, always from the event loop and never from inside a call above.
class SocketEvents {
 public:
  virtual ~SocketEvents() = default;
  virtual void OnConnected() = 0;
  virtual void OnDataArrival() = 0;
  // The server closed the connection.
  virtual void OnClosed() = 0;
  virtual void OnError(int number, const std::string& description, std::int32_t statusCode) = 0;
};

}  // namespace bw
