#include "shell/qt/running_copy.h"

#include <QCryptographicHash>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <memory>
#include <unistd.h>
#include <system_error>

namespace bw {
namespace {

// A request is one short line; anything longer is not ours.
constexpr qint64 kMaxRequest = 64;
// A copy that connects and says nothing is dropped after this long.
constexpr int kRequestWaitMs = 5000;

}  // namespace

RunningCopy::RunningCopy(const std::filesystem::path& programDir, QObject* parent)
    : QObject(parent),
      name_(ChannelName(programDir)),
      lock_(QString::fromStdString((programDir / "brackwater.lock").string())) {
  holder_ = lock_.tryLock(0);
}

QString RunningCopy::ChannelName(const std::filesystem::path& programDir) {
  std::error_code ec;
  std::filesystem::path canonical = std::filesystem::weakly_canonical(programDir, ec);
  if (ec) canonical = programDir;
  const QByteArray path = QByteArray::fromStdString(canonical.string());
  const QString hash = QString::fromLatin1(QCryptographicHash::hash(path, QCryptographicHash::Sha256).toHex().left(32));
  // Without a runtime folder the socket lies in the shared temporary folder: the user's number
  // keeps two users of one directory apart, and only its owner may connect.
  const QString name = QString("brackwater-%1-%2").arg(::getuid()).arg(hash);
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return name;
  return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/" + name;
}

bool RunningCopy::AskToShowHidden(int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(name_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(kRequest);
  if (!socket.waitForBytesWritten(timeoutMs)) return false;
  QByteArray answer;
  while (!answer.contains('\n') && answer.size() < kMaxRequest) {
    if (!socket.waitForReadyRead(timeoutMs)) break;
    answer += socket.read(kMaxRequest - answer.size());
  }
  return answer == kShown;
}

bool RunningCopy::Listen(std::function<bool()> showIfHidden) {
  if (!holder_) return false;
  showIfHidden_ = std::move(showIfHidden);
  // Only this user may ask; a socket left by a copy that died holds nobody, since this copy
  // holds the lock.
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  QLocalServer::removeServer(name_);
  if (!server_.listen(name_)) return false;
  connect(&server_, &QLocalServer::newConnection, this, &RunningCopy::Answer);
  return true;
}

void RunningCopy::Answer() {
  while (QLocalSocket* socket = server_.nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    QTimer::singleShot(kRequestWaitMs, socket, [socket] { socket->abort(); });
    auto request = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, request] {
      *request += socket->read(kMaxRequest - request->size());
      if (!request->contains('\n') && request->size() < kMaxRequest) return;
      if (*request == kRequest) {
        const bool shown = showIfHidden_ && showIfHidden_();
        socket->write(shown ? kShown : kInView);
        socket->flush();
      }
      socket->disconnectFromServer();
    });
  }
}

}  // namespace bw
