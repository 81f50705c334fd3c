#pragma once

#include <QList>
#include <QObject>
#include <QSslError>
#include <QSslSocket>
#include <QTcpSocket>

#include "net/socket.h"

namespace bw {

// The socket port over QTcpSocket, or QSslSocket when TLS is asked for. Every event is delivered from the event loop, never from inside Connect or Close, and nothing of
// a connection that the program closed (or replaced by a new Connect) reaches the handlers
// afterwards. With TLS the connection counts as made once the handshake is through; a
// certificate neither the system's authorities nor the site's pin vouch for ends the attempt
// with the error event.
class QtSocket : public QObject, public Socket {
  Q_OBJECT

 public:
  explicit QtSocket(QObject* parent = nullptr);

  void SetEvents(SocketEvents* events) { events_ = events; }

  void Connect(const std::string& host, std::uint16_t port, const ConnectOptions& options = {}) override;
  int State() const override;
  bool CanSend() const override;
  void Send(const std::string& bytes) override;
  std::string TakeReceived() override;
  void Close() override;
  std::string Security() const override;
  std::string RefusedCertificate() const override { return refusedCertificate_; }

 private:
  void Post(void (QtSocket::*deliver)());
  void PostData();
  void DeliverConnected();
  void DeliverData();
  void DeliverClosed();
  void DeliverError();
  // The signals both sockets share; those of the socket not in use are ignored.
  void Listen(QTcpSocket& socket);
  void CheckCertificate(const QList<QSslError>& errors);
  // Drops the connection without reporting it: the program asked for it.
  void Abort();
  // With TLS the TCP connection is not yet the program's: the handshake is still going on.
  bool Handshaking() const { return useTls_ && !established_; }

  QTcpSocket plain_;
  QSslSocket tls_;
  QTcpSocket* socket_ = &plain_;  // the one in use: plain telnet runs exactly as without TLS
  SocketEvents* events_ = nullptr;
  quint64 generation_ = 0;  // raised by Connect and Close; stale deliveries are dropped
  bool dataPosted_ = false;  // a data delivery is waiting in the event loop
  bool peerClosedUntold_ = false;
  bool aborting_ = false;
  bool established_ = false;
  bool errorPosted_ = false;  // one error event per attempt, with the first error's text
  int lastError_ = 0;
  QString lastErrorText_;
  bool useTls_ = false;
  std::string pin_;
  bool pinUsed_ = false;
  QString refusal_;  // why the server's certificate was not accepted
  std::string refusedCertificate_;
};

}  // namespace bw
