#pragma once

#include <QObject>
#include <QTcpSocket>

#include "net/socket.h"

namespace bw {

// The socket port over QTcpSocket. Every event is delivered from the event loop, never from
// inside Connect or Close, and nothing of a connection that the program closed (or replaced
// by a new Connect) reaches the handlers afterwards.
class QtSocket : public QObject, public Socket {
  Q_OBJECT

 public:
  explicit QtSocket(QObject* parent = nullptr);

  void SetEvents(SocketEvents* events) { events_ = events; }

  void Connect(const std::string& host, std::uint16_t port) override;
  int State() const override;
  bool CanSend() const override;
  void Send(const std::string& bytes) override;
  std::string TakeReceived() override;
  void Close() override;

 private:
  void Post(void (QtSocket::*deliver)());
  void DeliverConnected();
  void DeliverData();
  void DeliverClosed();
  void DeliverError();

  QTcpSocket socket_;
  SocketEvents* events_ = nullptr;
  quint64 generation_ = 0;  // raised by Connect and Close; stale deliveries are dropped
  bool peerClosedUntold_ = false;
  int lastError_ = 0;
  QString lastErrorText_;
};

}  // namespace bw
