// The real client against a real game: a TinyMUX server of its own on 127.0.0.1, reached
// through a relay that records both directions. Each case is a fresh main window that
// connects and logs in by typing, as a player would.
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>
#include <memory>

#include "e2e/recording_relay.h"
#include "e2e/tinymux_server.h"
#include "net/telnet.h"
#include "output/window_listing.h"
#include "shell/qt/main_form.h"
#include "window_text.h"

namespace bw {

namespace {

constexpr int kWaitMs = 10000;
const QByteArray kDoTerminalType("\xFF\xFD\x18", 3);

}  // namespace

class TinyMuxTest : public QObject {
  Q_OBJECT

 private:
  testing::TinyMuxServer server_;
  std::unique_ptr<QTemporaryDir> home_;
  std::unique_ptr<testing::RecordingRelay> relay_;
  std::unique_ptr<MainForm> form_;
  QString today_;

  template <typename T>
  T* Find(const char* name) {
    T* widget = form_->findChild<T*>(name);
    if (widget == nullptr) qFatal("no widget %s", name);
    return widget;
  }
  // Typed into the input line and sent with Enter.
  void Type(const QString& line) {
    auto* input = Find<QLineEdit>("Text1");
    QTest::keyClicks(input, line);
    QTest::keyClick(input, Qt::Key_Return);
  }
  std::string MainText() { return testing::Shown(form_->client().window(kMainWindow)); }
  bool ServerSaid(const QByteArray& text) {
    return QTest::qWaitFor([&] { return relay_->toClient().contains(text); }, kWaitMs);
  }
  QByteArray Tail(const QByteArray& bytes) { return bytes.right(600).toPercentEncoding(" \r\n"); }

 private slots:
  void initTestCase() {
    QString error;
    QVERIFY2(server_.Start(&error), qPrintable(error));
  }
  void cleanupTestCase() { server_.Stop(); }

  void init() {
    home_ = std::make_unique<QTemporaryDir>();
    relay_ = std::make_unique<testing::RecordingRelay>(server_.port());
    ClientOptions options;
    options.programDir = (home_->path() + "/home").toStdString();
    form_ = std::make_unique<MainForm>(options);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    today_ = QDate::currentDate().toString("yyyyMMdd");

    Find<QLineEdit>("Site")->clear();
    QTest::keyClicks(Find<QLineEdit>("Site"), "127.0.0.1");
    Find<QLineEdit>("PPort")->clear();
    QTest::keyClicks(Find<QLineEdit>("PPort"), QString::number(relay_->port()));
    Find<QPushButton>("CMD_CONNECT")->click();
    // The player logs in once the connect screen shows.
    QVERIFY2(QTest::qWaitFor([&] { return MainText().find("gives help on specific commands") != std::string::npos; }, kWaitMs),
             Tail(relay_->toClient()).constData());

    Type("connect wizard potrzebie");
    Type("think Logged in as [name(me)].");
    QVERIFY2(ServerSaid("Logged in as Wizard."), Tail(relay_->toClient()).constData());
  }
  void cleanup() {
    form_.reset();
    relay_.reset();
    home_.reset();
  }

  // TinyMUX opens with its option requests, the terminal type among them. The client answers
  // that one request, once, and nothing else before the player types: all it sent ahead of the
  // login line is the answer.
  void answersTheTerminalTypeRequestOnce() {
    QVERIFY2(relay_->toClient().startsWith("\xFF"), "the server opened without telnet negotiation");
    QVERIFY(relay_->toClient().contains(kDoTerminalType));
    const QByteArray sent = relay_->toServer();
    const qsizetype login = sent.indexOf("connect wizard potrzebie\r\n");
    QVERIFY(login >= 0);
    QCOMPARE(sent.left(login), QByteArray(kTerminalTypeAnswer.data(), static_cast<int>(kTerminalTypeAnswer.size())));
  }

  // With ANSI set on the player the server colours the text; the window shows its colours:
  // bright red, then the normal grey after the reset, then normal green. A typed line that
  // starts with "@" is a macro call here, so the flag is set through TinyMUX's set() function
  // rather than its @set command.
  void showsTheServersColours() {
    Type("think [set(me,ANSI)]");
    QVERIFY2(ServerSaid("Set.\r\n"), Tail(relay_->toClient()).constData());
    Type("think [ansi(hr,RED)] plain [ansi(g,green)]");
    QVERIFY(ServerSaid("\x1b[1m\x1b[31mRED\x1b[0m plain \x1b[32mgreen\x1b[0m\r\n"));
    QVERIFY(QTest::qWaitFor([&] { return MainText().find("RED plain green\r\n") != std::string::npos; }, kWaitMs));
    const std::string listing = testing::Listing(form_->client().window(kMainWindow));
    QVERIFY2(listing.find("{FF7F7F}RED{C0C0C0} plain {40C040}green{C0C0C0}\r\n") != std::string::npos,
             listing.substr(listing.size() > 400 ? listing.size() - 400 : 0).c_str());
  }

  // The day's log holds what was typed and what came back, byte for byte, and is closed
  // when the server hangs up.
  void logHoldsTypedAndReceivedText() {
    // The reply differs from the typed line, so finding it in the log shows received text.
    Type("think [repeat(ab,3)] log check");
    QVERIFY(ServerSaid("ababab log check\r\n"));
    Type("QUIT");
    QVERIFY(QTest::qWaitFor([&] { return Find<QPushButton>("CMD_CONNECT")->isEnabled(); }, kWaitMs));
    QVERIFY(!form_->client().log().IsOpen());

    QFile file(home_->path() + "/home/logs/H." + today_ + ".txt");
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray log = file.readAll();
    const QByteArray typed[] = {"connect wizard potrzebie\r\n", "think Logged in as [name(me)].\r\n",
                                "think [repeat(ab,3)] log check\r\n", "QUIT\r\n"};
    qsizetype at = 0;
    for (const QByteArray& line : typed) {
      at = log.indexOf(line, at);
      QVERIFY2(at >= 0, line.constData());
    }
    // The first text of the session was the connect screen; every reply the server gave
    // follows the line that asked for it.
    QVERIFY(log.indexOf("Welcome to TinyMUX") < log.indexOf("connect wizard potrzebie"));
    QVERIFY(log.indexOf("Logged in as Wizard.") > log.indexOf("think Logged in as"));
    QVERIFY(log.indexOf("ababab log check\r\n") > log.indexOf("think [repeat(ab,3)] log check"));
    QVERIFY(log.indexOf("*** TinyMUX Disconnected ***") > log.indexOf("QUIT\r\n"));
  }

  // A macro file's lines go to the server in order with the call's words in place of %1, %2.
  void macroFileSendsItsLinesWithTheParameters() {
    {
      std::ofstream macro(form_->client().programDir() / "macros" / "say.macro", std::ios::binary);
      macro << "think %1 and %2\r\nthink done with %1\r\n";
    }
    Type("@say alpha, beta");
    QVERIFY(ServerSaid("done with alpha\r\n"));
    QVERIFY(relay_->toServer().endsWith("think alpha and beta\r\nthink done with alpha\r\n"));
    const QByteArray replies = relay_->toClient();
    QVERIFY(replies.indexOf("alpha and beta\r\n") >= 0);
    QVERIFY(replies.indexOf("alpha and beta\r\n") < replies.indexOf("done with alpha\r\n"));
  }
};

}  // namespace bw

QTEST_MAIN(bw::TinyMuxTest)
#include "tinymux_test.moc"
