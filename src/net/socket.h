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

// How a connection is made. The defaults are plain telnet.
struct ConnectOptions {
  bool tls = false;
  // With tls: the SHA-256 fingerprint of the DER form of a certificate the player trusts for
  // this site, 64 lower-case hex digits; that certificate is accepted whatever the system's
  // authorities say of it. Empty: the authorities and the host name decide alone.
  std::string pin;
};

// The one TCP client connection to a game server. Text is bytes, one character per byte,
// passed through unchanged in both directions.
class Socket {
 public:
  virtual ~Socket() = default;
  // Starts connecting and returns at once; the outcome arrives as an event. With tls, the
  // connected event comes once the server's certificate has been accepted; a certificate
  // that is not accepted ends the attempt with the error event.
  virtual void Connect(const std::string& host, std::uint16_t port, const ConnectOptions& options = {}) = 0;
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
  // While an encrypted connection is up: its protocol and cipher, such as "TLS 1.3,
  // TLS_AES_256_GCM_SHA384". "" for plain telnet.
  virtual std::string Security() const { return {}; }
  // After the error event of an attempt whose server certificate was not accepted: that
  // certificate's SHA-256 fingerprint, as ConnectOptions::pin takes it. "" after any other
  // outcome; kept until the next Connect.
  virtual std::string RefusedCertificate() const { return {}; }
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
  // Whether received text taken earlier is still waiting to be handled: a compressed receipt
  // is inflated over several events. While it is, the socket announces data again on a later
  // turn of the event loop, and reports the server's hang-up only after it.
  virtual bool HoldsUnread() const { return false; }
};

}  // namespace bw
