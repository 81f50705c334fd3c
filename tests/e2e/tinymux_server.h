#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace bw::testing {

// A TinyMUX game of its own, set up by Debian's tinymux-install in a temporary folder and
// listening on a free port of 127.0.0.1 only. The server is our child: it is stopped by its
// pid, and it dies with us should the test itself crash.
class TinyMuxServer {
 public:
  TinyMuxServer() = default;
  ~TinyMuxServer() { Stop(); }
  TinyMuxServer(const TinyMuxServer&) = delete;
  TinyMuxServer& operator=(const TinyMuxServer&) = delete;

  // Sets up the game and starts it; false with the reason in `error`.
  bool Start(QString* error) {
    // Debian puts the installer in /usr/games, which a plain PATH may lack.
    QString installer = QStandardPaths::findExecutable("tinymux-install");
    if (installer.isEmpty()) installer = QStandardPaths::findExecutable("tinymux-install", {"/usr/games"});
    if (installer.isEmpty()) {
      *error = "tinymux-install not found: install the Debian package tinymux (scripts/ensure-deps.sh does)";
      return false;
    }
    if (!root_.isValid()) {
      *error = "no temporary folder";
      return false;
    }
    QProcess install;
    install.setWorkingDirectory(root_.path());
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(installer, {});
    if (!install.waitForFinished(30000) || install.exitCode() != 0) {
      *error = "tinymux-install failed: " + QString::fromLocal8Bit(install.readAll());
      return false;
    }
    game_ = root_.path() + "/tinymux/game";
    // A port taken between our probe and the server's bind makes the server give up; a few
    // fresh ports make that race harmless.
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!Configure(FreePort(), error)) return false;
      if (Launch(error)) return true;
      Stop();
    }
    return false;
  }

  // Stops the server by its pid: SIGTERM lets it save and close, SIGKILL if it hangs. Its
  // helper processes share the process group it leads; those of a start that failed (a port
  // taken) outlive it, so the group gets the same signal.
  void Stop() {
    if (pid_ == 0) return;
    if (process_.state() != QProcess::NotRunning) {
      ::kill(pid_, SIGTERM);
      if (!process_.waitForFinished(15000)) {
        ::kill(pid_, SIGKILL);
        process_.waitForFinished(5000);
      }
    }
    ::kill(-pid_, SIGTERM);
    pid_ = 0;
  }

  quint16 port() const { return port_; }
  // What the server wrote to its log, for a failure message.
  QString ServerLog() const {
    QFile file(game_ + "/server.log");
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
  }

 private:
  static quint16 FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
  }

  bool Configure(quint16 port, QString* error) {
    QFile conf(game_ + "/netmux.conf");
    if (!conf.open(QIODevice::ReadOnly)) {
      *error = "no netmux.conf in " + game_;
      return false;
    }
    QString text = QString::fromLatin1(conf.readAll());
    conf.close();
    // Lines of the shipped file that ours replace, should a later version have them.
    text.remove(QRegularExpression("^(ip_address|hostnames)\\b[^\n]*\n", QRegularExpression::MultilineOption));
    const QRegularExpression portLine("^port\\s+\\d+", QRegularExpression::MultilineOption);
    if (!text.contains(portLine)) {
      *error = "netmux.conf has no port line";
      return false;
    }
    text.replace(portLine, "port " + QString::number(port));
    // Loopback only, and no name lookups for the connections: nothing leaves the machine.
    text += "\nip_address 127.0.0.1\nhostnames no\n";
    if (!conf.open(QIODevice::WriteOnly | QIODevice::Truncate) || conf.write(text.toLatin1()) < 0) {
      *error = "cannot write netmux.conf";
      return false;
    }
    port_ = port;
    return true;
  }

  bool Launch(QString* error) {
    // What the game's Startmux script does, without its background launch: we keep the pid.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_LIBRARY_PATH", game_ + "/bin");
    process_.setProcessEnvironment(env);
    process_.setWorkingDirectory(game_);
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(game_ + "/server.log", QIODevice::Append);
    process_.setChildProcessModifier([] {
      ::setpgid(0, 0);
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    process_.start(game_ + "/bin/netmux", {"-c", "netmux.conf", "-p", "netmux.pid", "-e", "-"});
    if (!process_.waitForStarted(10000)) {
      *error = "netmux did not start: " + process_.errorString();
      return false;
    }
    pid_ = static_cast<pid_t>(process_.processId());
    const bool up = QTest::qWaitFor([this] { return process_.state() == QProcess::NotRunning || AcceptsConnections(); }, 20000);
    if (up && process_.state() == QProcess::Running) return true;
    *error = "netmux is not accepting connections on port " + QString::number(port_) + "; its log:\n" + ServerLog();
    return false;
  }

  bool AcceptsConnections() const {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port_);
    const bool connected = probe.waitForConnected(500);
    probe.abort();
    return connected;
  }

  QTemporaryDir root_;
  QString game_;
  quint16 port_ = 0;
  QProcess process_;
  pid_t pid_ = 0;
};

}  // namespace bw::testing
