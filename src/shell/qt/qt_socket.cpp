#include "shell/qt/qt_socket.h"

#include <QMetaObject>
#include <cerrno>
#include <sys/socket.h>
#include <sys/types.h>

namespace bw {
namespace {

// An operating-system error number for the errors that have one, else 0.
std::int32_t StatusCodeOf(QAbstractSocket::SocketError error) {
  switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return ECONNREFUSED;
    case QAbstractSocket::RemoteHostClosedError: return ECONNRESET;
    case QAbstractSocket::SocketTimeoutError: return ETIMEDOUT;
    case QAbstractSocket::NetworkError: return ENETUNREACH;
    case QAbstractSocket::SocketAccessError: return EACCES;
    case QAbstractSocket::SocketResourceError: return ENOBUFS;
    default: return 0;
  }
}

}  // namespace

QtSocket::QtSocket(QObject* parent) : QObject(parent) {
  connect(&socket_, &QTcpSocket::connected, this, [this] { Post(&QtSocket::DeliverConnected); });
  connect(&socket_, &QTcpSocket::readyRead, this, [this] { Post(&QtSocket::DeliverData); });
  connect(&socket_, &QTcpSocket::disconnected, this, [this] {
    peerClosedUntold_ = true;
    Post(&QtSocket::DeliverClosed);
  });
  connect(&socket_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
    // A server hanging up is the closed event, not an error.
    if (error == QAbstractSocket::RemoteHostClosedError) return;
    lastError_ = static_cast<int>(error);
    lastErrorText_ = socket_.errorString();
    Post(&QtSocket::DeliverError);
  });
}

void QtSocket::Post(void (QtSocket::*deliver)()) {
  const quint64 generation = generation_;
  QMetaObject::invokeMethod(
      this,
      [this, generation, deliver] {
        if (generation == generation_ && events_ != nullptr) (this->*deliver)();
      },
      Qt::QueuedConnection);
}

void QtSocket::Connect(const std::string& host, std::uint16_t port) {
  ++generation_;
  peerClosedUntold_ = false;
  socket_.abort();
  socket_.connectToHost(QString::fromStdString(host), port);
}

int QtSocket::State() const {
  // Until the program has been told of the hang-up, the bytes that came before it are still
  // the connection's to read.
  if (peerClosedUntold_) return kSocketConnected;
  switch (socket_.state()) {
    case QAbstractSocket::HostLookupState: return kSocketResolving;
    case QAbstractSocket::ConnectingState: return kSocketConnecting;
    case QAbstractSocket::ConnectedState: return kSocketConnected;
    case QAbstractSocket::ClosingState: return kSocketClosing;
    default: return kSocketClosed;
  }
}

bool QtSocket::CanSend() const {
  if (peerClosedUntold_ || socket_.state() != QAbstractSocket::ConnectedState) return false;
  // Qt notices a hang-up only on its next read, which may come after the bytes before it
  // were handed over. Qt has read everything the system holds, so an end of stream waiting
  // there means the server is gone.
  char byte = 0;
  const qintptr fd = socket_.socketDescriptor();
  if (fd < 0) return false;
  const ssize_t got = ::recv(static_cast<int>(fd), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (got == 0) return false;
  return got > 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

void QtSocket::Send(const std::string& bytes) {
  if (socket_.state() != QAbstractSocket::ConnectedState) return;  // nowhere to send to
  socket_.write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string QtSocket::TakeReceived() {
  // A flood is taken in pieces, each announced on its own, so that repaints and key presses
  // get their turn between them. No byte is lost or reordered.
  constexpr qint64 kMaxPiece = 64 * 1024;
  const QByteArray data = socket_.read(kMaxPiece);
  if (socket_.bytesAvailable() > 0) Post(&QtSocket::DeliverData);
  return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

void QtSocket::Close() {
  ++generation_;
  peerClosedUntold_ = false;
  if (socket_.state() == QAbstractSocket::ConnectedState) socket_.flush();
  socket_.abort();
}

void QtSocket::DeliverConnected() { events_->OnConnected(); }

void QtSocket::DeliverData() {
  // Bytes already taken by an earlier delivery leave nothing to announce.
  if (socket_.bytesAvailable() > 0) events_->OnDataArrival();
}

void QtSocket::DeliverClosed() {
  // Whatever came before the hang-up is the program's to read first, piece by piece with
  // the event loop turning in between.
  if (socket_.bytesAvailable() > 0) {
    const quint64 generation = generation_;
    events_->OnDataArrival();
    if (generation == generation_) Post(&QtSocket::DeliverClosed);
    return;
  }
  ++generation_;  // one closed event per connection
  peerClosedUntold_ = false;
  events_->OnClosed();
}

void QtSocket::DeliverError() {
  ++generation_;
  events_->OnError(lastError_, lastErrorText_.toStdString(), StatusCodeOf(static_cast<QAbstractSocket::SocketError>(lastError_)));
}

}  // namespace bw
