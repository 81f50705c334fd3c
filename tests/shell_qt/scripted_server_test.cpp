// Byte-exact sessions with a server written here: the real main window and socket, a
// QTcpServer on 127.0.0.1 that writes what each case says and waits for the client to have
// read it before writing on, so every split lands as its own receipt.
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "net/telnet.h"
#include "shell/qt/main_form.h"
#include "window_text.h"

namespace bw {

namespace {

constexpr int kWaitMs = 5000;

QByteArray Bytes(std::string_view s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
QByteArray Bytes(const std::string& s) { return Bytes(std::string_view(s)); }

// The debug trace's "Interpreting" lines, in order.
QStringList InterpretedFields(const RichText& debug) {
  QStringList fields;
  for (const QString& line : QString::fromLatin1(Bytes(testing::Shown(debug))).split("\r\n")) {
    if (line.startsWith("Interpreting ")) fields.append(line.mid(13));
  }
  return fields;
}

}  // namespace

class ScriptedServerTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> home_;
  std::unique_ptr<MainForm> form_;
  std::unique_ptr<QTcpServer> server_;
  QTcpSocket* peer_ = nullptr;

  template <typename T>
  T* Find(const char* name) {
    T* widget = form_->findChild<T*>(name);
    if (widget == nullptr) qFatal("no widget %s", name);
    return widget;
  }
  Client& client() { return form_->client(); }
  QByteArray MainText() { return Bytes(testing::GameShown(client().window(kMainWindow))); }
  // Waits until the peer has received at least `size` bytes; returns all it has.
  QByteArray ReceivedByServer(qsizetype size) {
    QByteArray got;
    // On a timeout the caller's comparison shows what did come.
    static_cast<void>(QTest::qWaitFor([&] { return (got += peer_->readAll()).size() >= size; }, kWaitMs));
    return got;
  }

 private slots:
  void init() {
    home_ = std::make_unique<QTemporaryDir>();
    ClientOptions options;
    options.programDir = (home_->path() + "/home").toStdString();
    form_ = std::make_unique<MainForm>(options);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    Find<QPushButton>("DebugInfo")->click();

    server_ = std::make_unique<QTcpServer>();
    QVERIFY(server_->listen(QHostAddress::LocalHost, 0));
    Find<QLineEdit>("Site")->clear();
    QTest::keyClicks(Find<QLineEdit>("Site"), "127.0.0.1");
    Find<QLineEdit>("PPort")->clear();
    QTest::keyClicks(Find<QLineEdit>("PPort"), QString::number(server_->serverPort()));
    Find<QPushButton>("CMD_CONNECT")->click();
    QVERIFY(server_->waitForNewConnection(kWaitMs));
    peer_ = server_->nextPendingConnection();
    QVERIFY(QTest::qWaitFor([&] { return client().log().IsOpen(); }, kWaitMs));
  }
  void cleanup() {
    form_.reset();
    server_.reset();
    home_.reset();
  }

  // Status blocks and telnet commands cut between two receipts. After the first part the
  // client holds exactly what it must (text gone on, an open block waiting); after the
  // second the window shows the text without the blocks, the trace names each field, and
  // the server has received the terminal-type answer only where it asked for one.
  void splitAcrossReceipts_data() {
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<QByteArray>("goneOnAfterFirst");  // in the history buffer
    QTest::addColumn<QByteArray>("heldAfterFirst");    // the open status block
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<bool>("answers");

    const QByteArray iac("\xFF");
    const QByteArray doTtype("\xFF\xFD\x18", 3);
    QTest::newRow("block cut inside a field") << QByteArray("a\x18hp 10\x19mp 5") << QByteArray("\x19\x1A" "b\r\n")
                                              << QByteArray("a") << QByteArray("\x18hp 10\x19mp 5")
                                              << QStringList{"hp 10", "mp 5"} << false;
    QTest::newRow("block cut after its opening byte") << QByteArray("a\x18") << QByteArray("hp 10\x19\x1A" "b\r\n")
                                                      << QByteArray("a") << QByteArray("\x18")
                                                      << QStringList{"hp 10"} << false;
    QTest::newRow("block cut before its closing byte") << QByteArray("a\x18hp 10\x19") << QByteArray("\x1A" "b\r\n")
                                                       << QByteArray("a") << QByteArray("\x18hp 10\x19")
                                                       << QStringList{"hp 10"} << false;
    QTest::newRow("two blocks, the second cut") << QByteArray("a\x18one\x19\x1A\x18tw") << QByteArray("o\x19\x1A" "b\r\n")
                                                << QByteArray("a") << QByteArray("\x18tw")
                                                << QStringList{"one", "two"} << false;
    QTest::newRow("IAC DO | TERMINAL-TYPE") << QByteArray("a\xFF\xFD") << QByteArray("\x18" "b\r\n")
                                            << QByteArray("a\xFF\xFD") << QByteArray() << QStringList{} << true;
    QTest::newRow("IAC | DO TERMINAL-TYPE") << QByteArray("a" + iac) << QByteArray("\xFD\x18" "b\r\n")
                                            << QByteArray("a" + iac) << QByteArray() << QStringList{} << true;
    QTest::newRow("IAC DO | TERMINAL-TYPE, then a block") << QByteArray("a\xFF\xFD") << QByteArray("\x18\x18hp 1\x19\x1A" "b\r\n")
                                                          << QByteArray("a\xFF\xFD") << QByteArray()
                                                          << QStringList{"hp 1"} << true;
    QTest::newRow("block | IAC DO TERMINAL-TYPE") << QByteArray("a\x18hp 1\x19") << QByteArray("\x1A" + doTtype + "b\r\n")
                                                  << QByteArray("a") << QByteArray("\x18hp 1\x19")
                                                  << QStringList{"hp 1"} << true;
  }
  void splitAcrossReceipts() {
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(QByteArray, goneOnAfterFirst);
    QFETCH(QByteArray, heldAfterFirst);
    QFETCH(QStringList, fields);
    QFETCH(bool, answers);

    peer_->write(first);
    peer_->flush();
    const auto holdsFirst = [&] {
      return Bytes(client().history().historyBuffer.str()) == goneOnAfterFirst &&
             Bytes(client().pipeline().pendingStatus()) == heldAfterFirst;
    };
    QVERIFY2(QTest::qWaitFor(holdsFirst, kWaitMs),
             qPrintable("history " + Bytes(client().history().historyBuffer.str()).toPercentEncoding() + ", held " +
                        Bytes(client().pipeline().pendingStatus()).toPercentEncoding()));

    peer_->write(second);
    peer_->flush();
    QVERIFY2(QTest::qWaitFor([&] { return MainText() == "ab\r\n"; }, kWaitMs), MainText().toPercentEncoding().constData());
    QVERIFY(client().pipeline().pendingStatus().empty());
    QCOMPARE(InterpretedFields(client().window(kDebugWindow)), fields);

    // A line typed afterwards marks the end of what the client sent because of the receipts.
    QTest::keyClicks(Find<QLineEdit>("Text1"), "done");
    QTest::keyClick(Find<QLineEdit>("Text1"), Qt::Key_Return);
    const QByteArray expected = (answers ? Bytes(kTerminalTypeAnswer) : QByteArray()) + "done\r\n";
    QCOMPARE(ReceivedByServer(expected.size()), expected);
  }

  // Ten megabytes in one go, as fast as the connection carries them, the server staying or
  // hanging up right after: every byte reaches the history in order, the main window stays
  // within its limit and ends with the last line, and the log, flushed entry by entry, ends
  // with it too.
  void floodOfTenMegabytes_data() {
    QTest::addColumn<bool>("hangUp");
    QTest::newRow("server stays") << false;
    QTest::newRow("server hangs up at once") << true;
  }
  void floodOfTenMegabytes() {
    QFETCH(bool, hangUp);
    QByteArray flood;
    flood.reserve(10 * 1024 * 1024 + 128);
    for (int n = 0; flood.size() < 10 * 1024 * 1024; ++n) {
      if (n % 7 == 0) flood += "\x1b[1;3" + QByteArray::number(n % 8) + "m";
      flood += "line " + QByteArray::number(n) + " of the flood, with some words to fill it out a little further\r\n";
    }
    const QByteArray marker("END OF FLOOD\r\n");
    flood += marker;
    peer_->write(flood);
    if (hangUp) peer_->disconnectFromHost();  // after everything written

    QVERIFY(QTest::qWaitFor([&] { return client().history().historyBuffer.size() >= static_cast<std::size_t>(flood.size()); }, 60000));
    if (hangUp) QVERIFY(QTest::qWaitFor([&] { return Find<QPushButton>("CMD_CONNECT")->isEnabled(); }, kWaitMs));
    QCOMPARE(client().history().historyBuffer.size(), static_cast<std::size_t>(flood.size()));
    QVERIFY(Bytes(client().history().historyBuffer.str()) == flood);
    QVERIFY(client().window(kMainWindow).Length() <= kWindowLimits[kMainWindow]);
    QVERIFY(MainText().endsWith(marker));

    QCOMPARE(client().log().IsOpen(), !hangUp);
    QFile log(home_->path() + "/home/logs/H." + QDate::currentDate().toString("yyyyMMdd") + ".txt");
    QVERIFY2(log.open(QIODevice::ReadOnly), qPrintable(log.fileName()));
    const QByteArray logged = log.readAll();
    // Each receipt is one entry with a line end of its own added.
    QVERIFY(logged.endsWith(marker + "\r\n"));
    QVERIFY(logged.size() > flood.size());
    QCOMPARE((logged.size() - flood.size()) % 2, 0);
  }

  // The server's last line fires a trigger whose action is a line for the server, but the
  // server has already gone: the line is not echoed, logged or kept in the history as sent.
  void triggerAfterTheServerHungUpSendsNothing() {
    const QString folder = home_->path() + "/home/triggers";
    QFile trigger(folder + "/boom.trigger");
    QVERIFY(trigger.open(QIODevice::WriteOnly));
    trigger.write("pattern1=boom\r\naction=kaboom\r\n");
    trigger.close();
    client().ReloadTriggers();
    QCOMPARE(client().normalTriggers().records().size(), std::size_t{1});

    peer_->write("boom\r\n");
    peer_->disconnectFromHost();
    QVERIFY(QTest::qWaitFor([&] { return Find<QPushButton>("CMD_CONNECT")->isEnabled(); }, kWaitMs));
    QCOMPARE(MainText(), QByteArray("boom\r\n"));
    QCOMPARE(Bytes(client().history().historyBuffer.str()), QByteArray("boom\r\n"));
    QFile log(home_->path() + "/home/logs/H." + QDate::currentDate().toString("yyyyMMdd") + ".txt");
    QVERIFY(log.open(QIODevice::ReadOnly));
    QVERIFY(!log.readAll().contains("kaboom"));
  }

  // A password prompt: the input line shows dots from WILL ECHO to WONT ECHO, the typed line
  // reaches the server as typed, and Up brings back no line into the hidden box.
  void passwordIsTypedAsDots() {
    auto* input = Find<QLineEdit>("Text1");
    QTest::keyClicks(input, "Gandalf");
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(ReceivedByServer(9), QByteArray("Gandalf\r\n"));
    peer_->write("Password: \xFF\xFB\x01");
    QVERIFY(QTest::qWaitFor([&] { return input->echoMode() == QLineEdit::Password; }, kWaitMs));
    QTest::keyClick(input, Qt::Key_Up);
    QCOMPARE(input->text(), QString());
    QTest::keyClicks(input, "hunter2");
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(ReceivedByServer(9), QByteArray("hunter2\r\n"));
    QVERIFY(!MainText().contains("hunter2"));
    peer_->write("\xFF\xFC\x01\n\rWelcome!\n\r");
    QVERIFY(QTest::qWaitFor([&] { return input->echoMode() == QLineEdit::Normal; }, kWaitMs));
  }

  // A server of the DikuMUD family: LF CR line ends, a GMCP room message before the room's
  // text, a line end cut between two receipts. The trigger files are written as a Linux
  // editor writes them (LF). Triggers see one line at a time, never the JSON.
  void lfCrServerFiresTriggersPerLine() {
    const auto write = [&](const QString& path, const QByteArray& content) {
      QFile file(home_->path() + "/home/" + path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write(content);
    };
    write("triggers/both.trigger", "pattern1=Temple\npattern1=Exits\naction=say both\n");
    write("triggers/exits.trigger", "pattern1=Exits:\naction=say seen $*\n");
    write("gtriggers/json.trigger", "pattern1=Udgaard\naction=say json\n");
    client().ReloadTriggers();
    QCOMPARE(client().normalTriggers().records().size(), std::size_t{2});

    const QByteArray room = Bytes(Subnegotiate(kGmcpOption, R"(Room.Info {"name":"Temple of Udgaard"})"));
    peer_->write("Welcome\n\r" + room + "The Temple\n");
    peer_->flush();
    QVERIFY(QTest::qWaitFor([&] { return MainText().contains("The Temple"); }, kWaitMs));
    peer_->write("\rExits: north\n\r");
    peer_->flush();
    QVERIFY(QTest::qWaitFor([&] { return MainText().contains("north"); }, kWaitMs));
    QVERIFY(!MainText().contains("Udgaard"));

    QTest::keyClicks(Find<QLineEdit>("Text1"), "done");
    QTest::keyClick(Find<QLineEdit>("Text1"), Qt::Key_Return);
    // The line is sent trimmed, as every command line is.
    const QByteArray expected = "say seen  Exits: north\r\ndone\r\n";
    QCOMPARE(ReceivedByServer(expected.size()), expected);
  }
};

}  // namespace bw

QTEST_MAIN(bw::ScriptedServerTest)
#include "scripted_server_test.moc"
