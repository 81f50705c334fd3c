// The per-site wire options against servers written here, on 127.0.0.1: a TLS server whose
// certificates the test makes with openssl, a server that compresses its stream, and a plain
// session whose bytes must not change while every option is off.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "deflate.h"
#include "form_fixture.h"
#include "net/telnet.h"
#include "shell/qt/qt_socket.h"
#include "shell/qt/rich_text_view.h"
#include "sites/site_file.h"
#include "shell/qt/twips.h"
#include "window_text.h"

namespace bw {

namespace {

constexpr int kWaitMs = 10000;

const QByteArray kWillCompress("\xFF\xFB\x56", 3);
const QByteArray kDoCompress("\xFF\xFD\x56", 3);
const QByteArray kStart("\xFF\xFA\x56\xFF\xF0", 5);

QByteArray Bytes(std::string_view s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }

struct Certificate {
  QString certPath;
  QString keyPath;
  QString fingerprint;  // as openssl prints it, in the form a pin takes
};

// A self-signed certificate for 127.0.0.1, made by openssl in `dir`.
Certificate MakeCertificate(const QString& dir, const QString& name) {
  Certificate c{dir + "/" + name + ".pem", dir + "/" + name + ".key", {}};
  QProcess req;
  req.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=localhost",
                        "-addext", "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", c.keyPath, "-out", c.certPath});
  if (!req.waitForFinished(60000) || req.exitCode() != 0) qFatal("openssl req failed: %s", req.readAllStandardError().constData());
  QProcess print;
  print.start("openssl", {"x509", "-in", c.certPath, "-noout", "-fingerprint", "-sha256"});
  if (!print.waitForFinished(10000) || print.exitCode() != 0) qFatal("openssl x509 failed");
  const QString line = QString::fromLatin1(print.readAllStandardOutput()).trimmed();
  c.fingerprint = line.mid(line.indexOf('=') + 1).remove(':').toLower();
  return c;
}

QSslConfiguration ServerConfiguration(const Certificate& c) {
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  const QList<QSslCertificate> certs = QSslCertificate::fromPath(c.certPath);
  if (certs.isEmpty()) qFatal("cannot read %s", qPrintable(c.certPath));
  config.setLocalCertificate(certs.first());
  QFile key(c.keyPath);
  if (!key.open(QIODevice::ReadOnly)) qFatal("cannot read %s", qPrintable(c.keyPath));
  config.setPrivateKey(QSslKey(&key, QSsl::Rsa));
  return config;
}

// What a socket reported, in order.
const std::string kUtf8Line = "Caf\xc3\xa9 \xe2\x86\x92 \xe2\x82\xac \xf0\x9f\x99\x82\r\n";

class EventLog : public SocketEvents {
 public:
  void OnConnected() override { events << "connected"; }
  void OnDataArrival() override { events << "data"; }
  void OnClosed() override { events << "closed"; }
  void OnError(int number, const std::string& description, std::int32_t) override {
    events << QString("error %1 %2").arg(number).arg(QString::fromStdString(description));
  }
  QStringList events;
};

}  // namespace

class WireServerTest : public QObject, public testing::FormFixture {
  Q_OBJECT

 private:
  QTemporaryDir certDir_;
  Certificate first_;
  Certificate second_;
  QString asked_;
  QTcpSocket* peer_ = nullptr;

  QByteArray MainText() { return Bytes(testing::GameShown(client().window(kMainWindow))); }
  QString TraceText() { return QString::fromLatin1(Bytes(testing::Shown(client().window(kDebugWindow)))); }
  QByteArray OptionsFile() {
    QFile file(QString::fromStdString((home() / "site-options.txt").string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }
  bool ConnectEnabled() { return Find<QPushButton>("CMD_CONNECT")->isEnabled(); }

  // The site "mud" on this port with these options, read by a fresh start-up that selects it.
  void OpenWithSite(quint16 port, const std::string& options, const std::string& initString = "") {
    Open();
    SiteRecord site;
    site.name = "Mud";
    site.shortName = "mud";
    site.host = "127.0.0.1";
    site.port = port;
    site.initString = initString;
    QVERIFY(SaveSiteList(SiteFilePath(home()), {site}, [](std::string_view) {}));
    if (!options.empty()) Write("site-options.txt", options);
    Reopen();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    Find<QPushButton>("DebugInfo")->click();
  }
  // The next question box gets `button`; its text is kept. The box opens from a socket event
  // some time later, so a timer looks for it from whatever event loop is running then.
  void Answer(QMessageBox::StandardButton button) {
    asked_.clear();
    auto* timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, [this, timer, button] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr || box->button(button) == nullptr) return;
      timer->deleteLater();
      timer->stop();
      asked_ = box->text();
      box->button(button)->click();
    });
    timer->start(10);
  }
  // Connects to the plain server and takes the peer.
  void ConnectPlain(QTcpServer& server) {
    Find<QPushButton>("CMD_CONNECT")->click();
    QVERIFY(server.waitForNewConnection(kWaitMs));
    peer_ = server.nextPendingConnection();
    QVERIFY(QTest::qWaitFor([&] { return client().log().IsOpen(); }, kWaitMs));
  }
  // Waits until the peer has received at least `size` bytes; returns all it has.
  QByteArray ReceivedByServer(QByteArray& got, qsizetype size) {
    static_cast<void>(QTest::qWaitFor([&] { return (got += peer_->readAll()).size() >= size; }, kWaitMs));
    return got;
  }
  void TypeLine(const char* text) {
    QTest::keyClicks(Find<QLineEdit>("Text1"), text);
    QTest::keyClick(Find<QLineEdit>("Text1"), Qt::Key_Return);
  }

 private slots:
  void initTestCase() {
    QVERIFY(QSslSocket::supportsSsl());
    QVERIFY(certDir_.isValid());
    first_ = MakeCertificate(certDir_.path(), "first");
    second_ = MakeCertificate(certDir_.path(), "second");
    QVERIFY(first_.fingerprint.size() == 64 && first_.fingerprint != second_.fingerprint);
  }
  void cleanup() {
    peer_ = nullptr;
    Close();
  }

  // The socket's own events around TLS: a refused handshake is one error event and nothing
  // else, naming the certificate; a pinned one connects; a close the program makes is
  // followed by no event at all, and the socket reads closed at once.
  void socketEventsOfRefusedPinnedAndClosedConnections() {
    QSslServer server;
    server.setSslConfiguration(ServerConfiguration(first_));
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    QtSocket socket;
    EventLog log;
    socket.SetEvents(&log);

    socket.Connect("127.0.0.1", server.serverPort(), ConnectOptions{true, second_.fingerprint.toStdString()});
    QVERIFY(QTest::qWaitFor([&] { return !log.events.isEmpty(); }, kWaitMs));
    QTest::qWait(100);
    QCOMPARE(log.events.size(), 1);
    QVERIFY2(log.events[0].startsWith("error 13 The certificate is not the one trusted for this site; "), qPrintable(log.events[0]));
    QCOMPARE(QString::fromStdString(socket.RefusedCertificate()), first_.fingerprint);
    QCOMPARE(socket.State(), int{kSocketClosed});

    log.events.clear();
    socket.Connect("127.0.0.1", server.serverPort(), ConnectOptions{true, first_.fingerprint.toStdString()});
    QVERIFY(socket.RefusedCertificate().empty());
    QVERIFY(QTest::qWaitFor([&] { return !log.events.isEmpty(); }, kWaitMs));
    QCOMPARE(log.events, QStringList{"connected"});
    QCOMPARE(socket.State(), int{kSocketConnected});
    QVERIFY(QString::fromStdString(socket.Security()).startsWith("TLS 1."));

    socket.Close();
    QCOMPARE(socket.State(), int{kSocketClosed});
    QTest::qWait(100);
    QCOMPARE(log.events, QStringList{"connected"});
    QCOMPARE(socket.State(), int{kSocketClosed});
  }

  // A certificate no authority vouches for is refused and offered for trust; once trusted it
  // is accepted and the session runs encrypted; a different certificate later is refused and
  // offered again, and the pin stays as it was when the player declines.
  void certificateUntrustedThenPinnedThenChanged() {
    QSslServer server;
    server.setSslConfiguration(ServerConfiguration(first_));
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    OpenWithSite(server.serverPort(), "[mud]\r\ntls=on\r\n");

    Answer(QMessageBox::Yes);
    Find<QPushButton>("CMD_CONNECT")->click();
    QVERIFY(QTest::qWaitFor([&] { return !asked_.isEmpty(); }, kWaitMs));
    QVERIFY(QTest::qWaitFor([&] { return ConnectEnabled(); }, kWaitMs));
    QVERIFY2(TraceText().contains("Sock 13 ") && TraceText().contains("self-signed"), qPrintable(TraceText()));
    QVERIFY2(asked_.contains(first_.fingerprint) && asked_.contains("self-signed"), qPrintable(asked_));
    QVERIFY(!client().log().IsOpen());
    QVERIFY2(OptionsFile().contains("pin=" + first_.fingerprint.toLatin1()), OptionsFile().constData());
    QVERIFY(!server.hasPendingConnections());

    Find<QPushButton>("CMD_CONNECT")->click();
    QVERIFY(QTest::qWaitFor([&] { return server.hasPendingConnections(); }, kWaitMs));
    peer_ = server.nextPendingConnection();
    QVERIFY(QTest::qWaitFor([&] { return client().log().IsOpen(); }, kWaitMs));
    QVERIFY2(TraceText().contains(QRegularExpression("Connected with TLS 1\\.[23], .*, certificate trusted by its pin")),
             qPrintable(TraceText()));
    peer_->write("hello over TLS\r\n");
    QVERIFY(QTest::qWaitFor([&] { return MainText() == "hello over TLS\r\n"; }, kWaitMs));
    TypeLine("look");
    QByteArray got;
    QCOMPARE(ReceivedByServer(got, 6), QByteArray("look\r\n"));
    Find<QPushButton>("CMD_DISCONNECT")->click();

    server.setSslConfiguration(ServerConfiguration(second_));
    Answer(QMessageBox::No);
    Find<QPushButton>("CMD_CONNECT")->click();
    QVERIFY(QTest::qWaitFor([&] { return !asked_.isEmpty(); }, kWaitMs));
    QVERIFY(QTest::qWaitFor([&] { return ConnectEnabled(); }, kWaitMs));
    QVERIFY2(asked_.contains(second_.fingerprint) && asked_.contains("not the one trusted for this site"), qPrintable(asked_));
    QVERIFY(OptionsFile().contains("pin=" + first_.fingerprint.toLatin1()));
    QVERIFY(!OptionsFile().contains(second_.fingerprint.toLatin1()));
  }

  // The compressed stream's start cut at every point, from the text before the marker to the
  // first compressed bytes: the window always shows the same text, and the server receives
  // the answer to its offer and nothing else besides the typed line.
  void compressedStreamCutAtEveryPointOfItsStart_data() {
    QTest::addColumn<int>("cut");
    const int headSize = 4 + static_cast<int>(kStart.size());
    for (int cut = 0; cut <= headSize + 8; ++cut) QTest::newRow(qPrintable(QString("cut at %1").arg(cut))) << cut;
  }
  void compressedStreamCutAtEveryPointOfItsStart() {
    QFETCH(int, cut);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    OpenWithSite(server.serverPort(), "[mud]\r\ncompress=on\r\n");
    ConnectPlain(server);

    peer_->write(kWillCompress);
    QByteArray got;
    QCOMPARE(ReceivedByServer(got, kDoCompress.size()), kDoCompress);

    const std::string inflated = "You stand in a \x1b[1;32mgreen\x1b[0m room.\r\nExits: north, south\r\n";
    const QByteArray stream = "Hi\r\n" + kStart + Bytes(testing::Deflate(inflated)) + "plain again\r\n";
    peer_->write(stream.left(cut));
    peer_->flush();
    // Let the client take the first part as a receipt of its own.
    QVERIFY(QTest::qWaitFor([&] { return peer_->bytesToWrite() == 0; }, kWaitMs));
    QTest::qWait(20);
    peer_->write(stream.mid(cut));
    const QByteArray expected = "Hi\r\nYou stand in a green room.\r\nExits: north, south\r\nplain again\r\n";
    QVERIFY2(QTest::qWaitFor([&] { return MainText() == expected; }, kWaitMs), MainText().toPercentEncoding().constData());

    TypeLine("done");
    QCOMPARE(ReceivedByServer(got, kDoCompress.size() + 6), kDoCompress + "done\r\n");
  }

  // Damage in the compressed stream ends the connection as if the server had hung up: the
  // text before the damage is shown once, the trace says why.
  void corruptCompressedStreamClosesTheConnection() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    OpenWithSite(server.serverPort(), "[mud]\r\ncompress=on\r\n");
    ConnectPlain(server);
    peer_->write("before\r\n" + kWillCompress + kStart + Bytes(testing::Deflate("inside\r\n", false)) + "\xFF\xFF not deflate at all");
    QVERIFY(QTest::qWaitFor([&] { return ConnectEnabled(); }, kWaitMs));
    QVERIFY2(TraceText().contains("Compressed stream corrupt ("), qPrintable(TraceText()));
    QCOMPARE(MainText(), QByteArray("before\r\ninside\r\n"));
    QVERIFY(!client().log().IsOpen());
    QVERIFY(peer_->state() == QAbstractSocket::UnconnectedState ||
            QTest::qWaitFor([&] { return peer_->state() == QAbstractSocket::UnconnectedState; }, kWaitMs));
    QTest::qWait(50);
    QCOMPARE(MainText(), QByteArray("before\r\ninside\r\n"));
  }

  // A few kilobytes that inflate to 32 MB, then the server hangs up: the event loop keeps
  // turning while the client still holds inflated text (a timer ticks between its pieces),
  // and the hang-up is reported only after every byte before it was handled, in order.
  void compressionBombLeavesTheWindowResponsive() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    OpenWithSite(server.serverPort(), "[mud]\r\ncompress=on\r\n");
    Find<QPushButton>("DebugInfo")->click();  // the trace off: this is about the text
    ConnectPlain(server);
    peer_->write(kWillCompress);
    QByteArray got;
    QCOMPARE(ReceivedByServer(got, kDoCompress.size()), kDoCompress);

    std::string text;
    while (text.size() < (32u << 20)) text += "The rain goes on and on.\r\n";
    const std::string after = "FLOOD-END-MARKER\r\n";
    peer_->write(kStart + Bytes(testing::Deflate(text)) + Bytes(after));
    peer_->disconnectFromHost();

    int ticksWhileHolding = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, this, [&] {
      if (client().HoldsUnread()) ++ticksWhileHolding;
    });
    tick.start(0);
    QVERIFY(QTest::qWaitFor([&] { return ConnectEnabled(); }, 60000));
    const auto& history = client().history().historyBuffer;
    QVERIFY2(ticksWhileHolding > 0, "no timer tick while inflated text was waiting");
    QCOMPARE(history.size(), kWillCompress.size() + kStart.size() + text.size() + after.size());
    QVERIFY(history.ends_with(text.substr(text.size() - 100) + after));
    QVERIFY(!client().HoldsUnread());
    QVERIFY(MainText().endsWith(Bytes(after)));
  }

  // With every option off, a whole session puts on the wire exactly what plain telnet did:
  // the init string, the answer to DO TERMINAL-TYPE and the typed lines; offers to compress,
  // of GMCP and of echo get no answer.
  void everyOptionOffKeepsTheWireBytes_data() {
    QTest::addColumn<QByteArray>("options");
    QTest::newRow("no options file") << QByteArray();
    QTest::newRow("every option written off")
        << QByteArray("[mud]\r\nencoding=windows-1252\r\ntls=off\r\ncompress=off\r\ngmcp=off\r\nmacro-prefix=@\r\nnaws=off\r\n");
  }
  void everyOptionOffKeepsTheWireBytes() {
    QFETCH(QByteArray, options);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    OpenWithSite(server.serverPort(), options.toStdString(), "connect guest#10#");
    ConnectPlain(server);

    peer_->write("Welcome" + kWillCompress + "\xFF\xFB\xC9" "\xFF\xFD\x18" "\xFF\xFB\x01" "\xFF\xFD\x1F" "\r\n");
    QVERIFY(QTest::qWaitFor([&] { return MainText() == "Welcome\r\n"; }, kWaitMs));
    TypeLine("look");
    TypeLine("say hi");
    const QByteArray expected = "connect guest\n" + Bytes(kTerminalTypeAnswer) + "look\r\nsay hi\r\n";
    QByteArray got;
    QCOMPARE(ReceivedByServer(got, expected.size()), expected);
    QTest::qWait(50);
    QCOMPARE(got + peer_->readAll(), expected);
  }

  // A login as a DikuMUD-family server runs it, on a site with GMCP and the window size on:
  // LF CR line ends, GMCP and NAWS asked for (twice, as such servers do after a restart), the
  // password between WILL ECHO and WONT ECHO. The server learns the size once and the client's
  // name once; the password reaches it and is found nowhere on the client's side.
  void dikuLoginWithPasswordAndWindowSize() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    OpenWithSite(server.serverPort(), "[mud]\r\ngmcp=on\r\nnaws=on\r\n");
    ConnectPlain(server);
    const QByteArray ask = "\xFF\xFB\xC9\xFF\xFD\x1F";
    peer_->write(ask + ask + "By what name are you known?\n\r");
    QVERIFY(QTest::qWaitFor([&] { return MainText().contains("known?"); }, kWaitMs));
    TypeLine("Gandalf");
    peer_->write("Password: \xFF\xFB\x01");
    QVERIFY(QTest::qWaitFor([&] { return Find<QLineEdit>("Text1")->echoMode() == QLineEdit::Password; }, kWaitMs));
    TypeLine("mellon");
    QByteArray got;
    QVERIFY(QTest::qWaitFor([&] { return (got += peer_->readAll()).endsWith("mellon\r\n"); }, kWaitMs));
    QVERIFY2(got.endsWith("Gandalf\r\nmellon\r\n"), got.constData());
    QCOMPARE(got.count("Core.Hello"), 1);
    QCOMPARE(got.count("\xFF\xFB\x1F\xFF\xFA\x1F"), 1);  // WILL NAWS and the size, once
    peer_->write("\xFF\xFC\x01\n\rWelcome, Gandalf.\n\r");
    QVERIFY(QTest::qWaitFor([&] { return Find<QLineEdit>("Text1")->echoMode() == QLineEdit::Normal; }, kWaitMs));
    QVERIFY(QTest::qWaitFor([&] { return MainText().contains("Welcome, Gandalf."); }, kWaitMs));

    QFile log(QString::fromStdString(client().log().path().string()));
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QByteArray logged = log.readAll();
    QVERIFY(logged.contains("Gandalf"));
    for (const QByteArray& kept : {MainText(), logged, Bytes(client().history().historyBuffer.str()), TraceText().toLatin1()}) {
      QVERIFY2(!kept.contains("mellon"), kept.constData());
    }
  }

  // An address from the command line that is a saved site's connects as that site: its init
  // string reaches its server and its macro prefix holds.
  void addressOfASavedSiteIsThatSite() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    OpenWithSite(server.serverPort(), "[mud]\r\nmacro-prefix=/\r\n", "connect guest#10#");
    client().ConnectTo("127.0.0.1", server.serverPort());
    QVERIFY(server.waitForNewConnection(kWaitMs));
    peer_ = server.nextPendingConnection();
    QVERIFY(QTest::qWaitFor([&] { return client().log().IsOpen(); }, kWaitMs));
    TypeLine("@set me=ANSI");
    QByteArray got;
    QCOMPARE(ReceivedByServer(got, 27), QByteArray("connect guest\n@set me=ANSI\r\n"));
  }

  // A site that tells its window size: DO NAWS gets WILL NAWS and the main window's size in
  // characters; a resize sends the new size once, however many steps it took.
  void windowSizeFollowsTheWindow() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    OpenWithSite(server.serverPort(), "[mud]\r\nnaws=on\r\n");
    ConnectPlain(server);
    peer_->write("\xFF\xFD\x1F");
    QByteArray got;
    ReceivedByServer(got, 12);
    QVERIFY2(got.startsWith("\xFF\xFB\x1F\xFF\xFA\x1F") && got.endsWith("\xFF\xF0"), got.toHex().constData());
    const auto size = [](const QByteArray& message) {
      const QByteArray payload = message.mid(message.indexOf("\xFF\xFA\x1F") + 3).replace("\xFF\xFF", "\xFF");
      const auto byte = [&](int i) { return static_cast<unsigned char>(payload.at(i)); };
      return QSize(byte(0) << 8 | byte(1), byte(2) << 8 | byte(3));
    };
    const QSize before = size(got);
    QVERIFY2(before.width() >= 20 && before.height() >= 5, qPrintable(QString("%1x%2").arg(before.width()).arg(before.height())));

    for (int step = 1; step <= 20; ++step) form().resize(form().width() + 10, form().height() + 5);
    got.clear();
    ReceivedByServer(got, 9);
    QTest::qWait(400);
    got += peer_->readAll();
    QCOMPARE(got.count("\xFF\xFA\x1F"), 1);
    QVERIFY(size(got).width() > before.width());
    QVERIFY(size(got).height() > before.height());
  }

  // A UTF-8 game: a character cut between two receipts at any byte shows whole, and what the
  // player types reaches the game as UTF-8.
  void utf8TextCutInsideACharacter_data() {
    QTest::addColumn<int>("cut");
    for (int cut = 0; cut <= static_cast<int>(kUtf8Line.size()); ++cut) QTest::newRow(qPrintable(QString("cut at %1").arg(cut))) << cut;
  }
  void utf8TextCutInsideACharacter() {
    QFETCH(int, cut);
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    OpenWithSite(server.serverPort(), "[mud]\r\nencoding=utf-8\r\n");
    ConnectPlain(server);
    const QByteArray line = Bytes(kUtf8Line);
    peer_->write(line.left(cut));
    peer_->flush();
    QVERIFY(QTest::qWaitFor([&] { return peer_->bytesToWrite() == 0; }, kWaitMs));
    QTest::qWait(20);
    peer_->write(line.mid(cut));
    const std::u32string expected = U"Caf\u00e9 \u2192 \u20ac \U0001F642\r\n";
    QVERIFY(QTest::qWaitFor([&] { return testing::GameText(client().window(kMainWindow)) == expected; }, kWaitMs));
    Find<QLineEdit>("Text1")->setText(QString::fromUtf8("gr\xc3\xbc\xc3\x9f"));  // keyClicks types ASCII only
    QTest::keyClick(Find<QLineEdit>("Text1"), Qt::Key_Return);
    QByteArray got;
    QCOMPARE(ReceivedByServer(got, 8), QByteArray("gr\xc3\xbc\xc3\x9f\r\n"));
  }

  // A full-colour game: a 256-colour span and a truecolour span, each on a background, and an
  // underlined inverse one, as the main window draws them. The truecolour sequence is cut
  // between two receipts.
  void fullColourSpansShowWithTheirBackgrounds() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    OpenWithSite(server.serverPort(), "[mud]\r\ncolours=full\r\n");
    ConnectPlain(server);
    client().window(kMainWindow).Clear();  // the client's own line about the connection
    peer_->write("\x1b[38;5;196;48;5;21m256\x1b[0m \x1b[38;2;10;200;30;48;2");
    peer_->flush();
    QVERIFY(QTest::qWaitFor([&] { return peer_->bytesToWrite() == 0; }, kWaitMs));
    QTest::qWait(20);
    peer_->write(";250;240;5mtrue\x1b[4;7mu\x1b[0m\r\n");
    QVERIFY(QTest::qWaitFor([&] { return MainText() == "256 trueu\r\n"; }, kWaitMs));
    auto* view = Find<RichTextView>("t");
    view->Flush();
    QCOMPARE(view->toPlainText(), QString("256 trueu\n"));
    const auto formatAt = [view](int position) {  // of the character before `position`
      QTextCursor cursor(view->document());
      cursor.setPosition(position);
      return cursor.charFormat();
    };
    const struct {
      int position;
      QColor foreground;
      QColor background;  // invalid: none of its own
      bool underline;
    } spans[] = {
        {2, QColor(255, 0, 0), QColor(0, 0, 255), false},
        {4, QColor(192, 192, 192), QColor(), false},
        {6, QColor(10, 200, 30), QColor(250, 240, 5), false},
        {9, QColor(250, 240, 5), QColor(10, 200, 30), true},
    };
    for (const auto& span : spans) {
      const QTextCharFormat format = formatAt(span.position);
      QCOMPARE(format.foreground().color(), span.foreground);
      QCOMPARE(format.hasProperty(QTextFormat::BackgroundBrush), span.background.isValid());
      if (span.background.isValid()) QCOMPARE(format.background().color(), span.background);
      QCOMPARE(format.fontUnderline(), span.underline);
      QVERIFY(format.fontWeight() != QFont::Bold);
    }
    // And they are painted: both backgrounds are on the screen.
    const QImage shot = view->viewport()->grab().toImage();
    const auto painted = [&shot](QRgb colour) {
      for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
          if ((shot.pixel(x, y) & 0xFFFFFFu) == (colour & 0xFFFFFFu)) return true;
        }
      }
      return false;
    };
    QVERIFY(painted(qRgb(0, 0, 255)));
    QVERIFY(painted(qRgb(250, 240, 5)));
    QVERIFY(painted(qRgb(10, 200, 30)));
  }

  // The status panel reads a UTF-8 game's status text as the windows read its text.
  void utf8StatusTextShowsAsTheWindowsShowIt() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    OpenWithSite(server.serverPort(), "[mud]\r\nencoding=utf-8\r\n");
    ConnectPlain(server);
    peer_->write("\x18" "2,2,\xc3\x86rindel\x19" "2,4,caf\xc3\xa9 \xe2\x82\xac\x19\x1A" "ready\r\n");
    QVERIFY(QTest::qWaitFor([&] { return MainText() == "ready\r\n"; }, kWaitMs));
    QTRY_COMPARE(Find<QLabel>("Info2_2")->text(), QString::fromUtf8("\xc3\x86rindel"));
    QCOMPARE(Find<QLabel>("Info2_4")->text(), QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"));
    QCOMPARE(Find<QLabel>("Info2_2")->accessibleName(), QString::fromUtf8("Status box line 1 \xc3\x86rindel"));
  }

  // GMCP vitals from the game reach the gauges as status blocks would.
  void gmcpVitalsFillTheGauges() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    OpenWithSite(server.serverPort(), "[mud]\r\ngmcp=on\r\n");
    ConnectPlain(server);
    peer_->write("\xff\xfb\xc9");
    QByteArray got;
    QVERIFY(ReceivedByServer(got, 3).startsWith("\xff\xfd\xc9\xff\xfa\xc9" "Core.Hello"));
    peer_->write("\xff\xfa\xc9" R"(Char.Vitals {"hp":50,"maxhp":100,"mv":"10","maxmv":"40"})" "\xff\xf0" "ready\r\n");
    auto* gauge0 = Find<QWidget>("ShapeParam_0");
    QVERIFY(QTest::qWaitFor([&] { return MainText() == "ready\r\n"; }, kWaitMs));
    QTRY_COMPARE(gauge0->width(), TwipsToPixels(gauge0, 300));  // half of the Hp gauge
    QCOMPARE(gauge0->palette().color(QPalette::Window), QColor(0, 192, 0));
    QCOMPARE(Find<QLabel>("Info1_8")->text(), QString("50"));
    QCOMPARE(Find<QLabel>("Info1_16")->text(), QString("10"));
  }
};

}  // namespace bw

QTEST_MAIN(bw::WireServerTest)
#include "wire_server_test.moc"
