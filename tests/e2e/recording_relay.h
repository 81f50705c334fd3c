#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

namespace bw::testing {

// Sits between the client and a server on 127.0.0.1 and keeps every byte that passes, each
// direction on its own, so a test sees exactly what the client sent and the server said.
// One connection at a time.
class RecordingRelay : public QObject {
 public:
  explicit RecordingRelay(quint16 serverPort) : serverPort_(serverPort) {
    listener_.listen(QHostAddress::LocalHost, 0);
    connect(&listener_, &QTcpServer::newConnection, this, &RecordingRelay::Accept);
  }

  quint16 port() const { return listener_.serverPort(); }
  const QByteArray& toServer() const { return toServer_; }
  const QByteArray& toClient() const { return toClient_; }

 private:
  void Accept() {
    QTcpSocket* client = listener_.nextPendingConnection();
    if (client == nullptr) return;
    client->setParent(this);
    auto* server = new QTcpSocket(this);
    // Until the server side is up the client's bytes wait in its socket.
    const auto toServer = [this, client, server] {
      if (server->state() != QAbstractSocket::ConnectedState) return;
      const QByteArray bytes = client->readAll();
      toServer_ += bytes;
      server->write(bytes);
    };
    const auto toClient = [this, client, server] {
      const QByteArray bytes = server->readAll();
      toClient_ += bytes;
      client->write(bytes);
    };
    connect(client, &QTcpSocket::readyRead, this, toServer);
    connect(server, &QTcpSocket::connected, this, toServer);
    connect(server, &QTcpSocket::readyRead, this, toClient);
    // A hang-up on one side is passed on once what came before it has been passed on.
    connect(client, &QTcpSocket::disconnected, this, [toServer, server] {
      toServer();
      server->disconnectFromHost();
    });
    connect(server, &QTcpSocket::disconnected, this, [toClient, client] {
      toClient();
      client->disconnectFromHost();
    });
    server->connectToHost(QHostAddress::LocalHost, serverPort_);
  }

  quint16 serverPort_;
  QTcpServer listener_;
  QByteArray toServer_;
  QByteArray toClient_;
};

}  // namespace bw::testing
