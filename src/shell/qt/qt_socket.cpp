#include "shell/qt/qt_socket.h"

#include <QCryptographicHash>
#include <QMetaObject>
#include <QSslCertificate>
#include <QSslCipher>
#include <QStringList>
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

// The fingerprint a pin holds: SHA-256 of the certificate's DER form, lower-case hex.
std::string Fingerprint(const QSslCertificate& certificate) {
  if (certificate.isNull()) return {};
  return certificate.digest(QCryptographicHash::Sha256).toHex().toStdString();
}

}  // namespace

QtSocket::QtSocket(QObject* parent) : QObject(parent) {
  Listen(plain_);
  Listen(tls_);
  connect(&tls_, &QSslSocket::encrypted, this, [this] {
    if (socket_ != &tls_) return;
    established_ = true;
    Post(&QtSocket::DeliverConnected);
  });
  connect(&tls_, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
    if (socket_ == &tls_) CheckCertificate(errors);
  });
}

void QtSocket::Listen(QTcpSocket& socket) {
  QTcpSocket* const which = &socket;
  connect(which, &QTcpSocket::connected, this, [this, which] {
    if (which != socket_ || useTls_) return;  // with TLS the handshake decides
    established_ = true;
    Post(&QtSocket::DeliverConnected);
  });
  connect(which, &QTcpSocket::readyRead, this, [this, which] {
    if (which == socket_) PostData();
  });
  connect(which, &QTcpSocket::disconnected, this, [this, which] {
    // A close the program made is not the server's; one during the handshake comes as the
    // attempt's error.
    if (which != socket_ || aborting_ || !established_) return;
    peerClosedUntold_ = true;
    Post(&QtSocket::DeliverClosed);
  });
  connect(which, &QTcpSocket::errorOccurred, this, [this, which](QAbstractSocket::SocketError error) {
    // A server hanging up is the closed event, not an error, once the connection was made.
    if (which != socket_ || aborting_ || errorPosted_) return;
    if (error == QAbstractSocket::RemoteHostClosedError && established_) return;
    errorPosted_ = true;
    lastError_ = static_cast<int>(error);
    lastErrorText_ = error == QAbstractSocket::SslHandshakeFailedError && !refusal_.isEmpty() ? refusal_ : which->errorString();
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

// One announcement of data waits at a time: a delivery reads what it can and asks for the
// next one itself, so announcements never pile up behind a flood.
void QtSocket::PostData() {
  if (dataPosted_) return;
  dataPosted_ = true;
  const quint64 generation = generation_;
  QMetaObject::invokeMethod(
      this,
      [this, generation] {
        dataPosted_ = false;
        if (generation == generation_ && events_ != nullptr) DeliverData();
      },
      Qt::QueuedConnection);
}

void QtSocket::Abort() {
  aborting_ = true;
  socket_->abort();
  aborting_ = false;
}

void QtSocket::Connect(const std::string& host, std::uint16_t port, const ConnectOptions& options) {
  ++generation_;
  peerClosedUntold_ = false;
  Abort();
  established_ = false;
  errorPosted_ = false;
  useTls_ = options.tls;
  pin_ = options.pin;
  pinUsed_ = false;
  refusal_.clear();
  refusedCertificate_.clear();
  // With TLS the host name is also the name the certificate must carry.
  if (useTls_) {
    socket_ = &tls_;
    tls_.connectToHostEncrypted(QString::fromStdString(host), port);
  } else {
    socket_ = &plain_;
    plain_.connectToHost(QString::fromStdString(host), port);
  }
}

// Called during the handshake when the system's authorities or the host name do not vouch
// for the server's certificate. The site's pin may still accept that very certificate;
// otherwise the handshake fails and the attempt ends with the reason found here.
void QtSocket::CheckCertificate(const QList<QSslError>& errors) {
  const std::string fingerprint = Fingerprint(tls_.peerCertificate());
  if (!pin_.empty() && fingerprint == pin_) {
    pinUsed_ = true;
    tls_.ignoreSslErrors();
    return;
  }
  QStringList problems;
  if (!pin_.empty()) problems << "The certificate is not the one trusted for this site";
  for (const QSslError& error : errors) {
    if (!problems.contains(error.errorString())) problems << error.errorString();
  }
  refusal_ = problems.join("; ");
  refusedCertificate_ = fingerprint;
}

int QtSocket::State() const {
  // Until the program has been told of the hang-up, the bytes that came before it are still
  // the connection's to read.
  if (peerClosedUntold_) return kSocketConnected;
  switch (socket_->state()) {
    case QAbstractSocket::HostLookupState: return kSocketResolving;
    case QAbstractSocket::ConnectingState: return kSocketConnecting;
    case QAbstractSocket::ConnectedState: return Handshaking() ? kSocketConnecting : kSocketConnected;
    case QAbstractSocket::ClosingState: return kSocketClosing;
    default: return kSocketClosed;
  }
}

bool QtSocket::CanSend() const {
  if (peerClosedUntold_ || Handshaking() || socket_->state() != QAbstractSocket::ConnectedState) return false;
  // Qt notices a hang-up only on its next read, which may come after the bytes before it
  // were handed over. Qt has read everything the system holds, so an end of stream waiting
  // there means the server is gone.
  char byte = 0;
  const qintptr fd = socket_->socketDescriptor();
  if (fd < 0) return false;
  const ssize_t got = ::recv(static_cast<int>(fd), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (got == 0) return false;
  return got > 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

void QtSocket::Send(const std::string& bytes) {
  if (socket_->state() != QAbstractSocket::ConnectedState || Handshaking()) return;  // nowhere to send to
  socket_->write(bytes.data(), static_cast<qint64>(bytes.size()));
}

std::string QtSocket::TakeReceived() {
  // A flood is taken in pieces, each announced on its own, so that repaints and key presses
  // get their turn between them. No byte is lost or reordered.
  constexpr qint64 kMaxPiece = 64 * 1024;
  const QByteArray data = socket_->read(kMaxPiece);
  if (socket_->bytesAvailable() > 0) PostData();
  return std::string(data.constData(), static_cast<std::size_t>(data.size()));
}

void QtSocket::Close() {
  ++generation_;
  peerClosedUntold_ = false;
  if (socket_->state() == QAbstractSocket::ConnectedState) socket_->flush();
  Abort();
}

std::string QtSocket::Security() const {
  if (!useTls_ || !tls_.isEncrypted()) return {};
  std::string text;
  switch (tls_.sessionProtocol()) {
    case QSsl::TlsV1_3: text = "TLS 1.3"; break;
    case QSsl::TlsV1_2: text = "TLS 1.2"; break;
    default: text = "TLS (" + tls_.sessionCipher().protocolString().toStdString() + ")"; break;
  }
  const QString cipher = tls_.sessionCipher().name();
  if (!cipher.isEmpty()) text += ", " + cipher.toStdString();
  if (pinUsed_) text += ", certificate trusted by its pin";
  return text;
}

void QtSocket::DeliverConnected() { events_->OnConnected(); }

void QtSocket::DeliverData() {
  // Bytes already taken by an earlier delivery leave nothing to announce, unless the program
  // still holds some of them.
  if (socket_->bytesAvailable() == 0 && !events_->HoldsUnread()) return;
  const quint64 generation = generation_;
  events_->OnDataArrival();
  if (generation == generation_ && (socket_->bytesAvailable() > 0 || events_->HoldsUnread())) PostData();
}

void QtSocket::DeliverClosed() {
  // Whatever came before the hang-up is the program's to read first, piece by piece with
  // the event loop turning in between.
  if (socket_->bytesAvailable() > 0 || events_->HoldsUnread()) {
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
