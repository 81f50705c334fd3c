/*
 * Checks the main form together with the client behind it: start state, debug trace, mirrored text
 * views, input line and connection buttons. Each test starts from a form on its own temporary home
 * with the debug button already pressed. View tests change a client window's text model and
 * compare the widget with it; appended text may wait until Flush or a turn of the event loop, so
 * tests flush before reading it. Connection tests talk to a local QTcpServer and use the QTRY
 * macros, which keep events running while they wait.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/qt/main_form.h"
#include "shell/qt/rich_text_view.h"

namespace bw {

class MainFormTest : public QObject {
  Q_OBJECT

 private:
  // Declared before form_, so it is destroyed after it even when cleanup does not run.
  std::unique_ptr<QTemporaryDir> home_;
  std::unique_ptr<MainForm> form_;

  template <typename T>
  T* Find(const char* name) {
    T* widget = form_->findChild<T*>(name);
    // Stops the whole run with the name, so callers can use the result without a null check.
    if (widget == nullptr) qFatal("no widget %s", name);
    return widget;
  }
  QString DebugText() {
    auto* view = Find<RichTextView>("DBGWindow");
    // Trace text may still be waiting in the view; without this the newest lines could be missing
    // from the result.
    view->Flush();
    return view->toPlainText();
  }
  void TypeAddress(quint16 port) {
    // Key clicks insert at the cursor, so old text has to go first: the port box starts with "23"
    // and would otherwise keep those digits beside the new ones.
    Find<QLineEdit>("Site")->clear();
    QTest::keyClicks(Find<QLineEdit>("Site"), "127.0.0.1");
    Find<QLineEdit>("PPort")->clear();
    QTest::keyClicks(Find<QLineEdit>("PPort"), QString::number(port));
  }

 private slots:
  void init() {
    home_ = std::make_unique<QTemporaryDir>();
    ClientOptions options;
    options.programDir = (home_->path() + "/home").toStdString();
    // These values come back in the trace as "hinstance:77" and "prev instance:False", which the
    // connection test looks for.
    options.instance = {77, false};
    form_ = std::make_unique<MainForm>(options);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    Find<QPushButton>("DebugInfo")->click();
  }
  void cleanup() {
    form_.reset();
    home_.reset();
  }

  void startsAsDesigned() {
    // The form from init has its debug button pressed, so a new one is built to see the untouched
    // state. The old one is ended first so that two forms never share the home.
    form_.reset();
    ClientOptions options;
    options.programDir = (home_->path() + "/home").toStdString();
    form_ = std::make_unique<MainForm>(options);
    QCOMPARE(form_->windowTitle(), QString("Brackwater"));
    QVERIFY(Find<QPushButton>("CMD_CONNECT")->isEnabled());
    QVERIFY(!Find<QPushButton>("CMD_DISCONNECT")->isEnabled());
    QCOMPARE(Find<QPushButton>("CMD_CONNECT")->text(), QString("C&onnect"));
    QCOMPARE(Find<QPushButton>("CMD_DISCONNECT")->text(), QString("&Disconnect"));
    QCOMPARE(Find<QLineEdit>("PPort")->text(), QString("23"));
    QCOMPARE(Find<QLineEdit>("SPort")->text(), QString("5023"));
    QVERIFY(!Find<QPushButton>("DebugInfo")->isChecked());
    QVERIFY(Find<QPushButton>("IG")->isChecked());
    QVERIFY(Find<QPushButton>("CT")->isChecked());
    auto* tab1 = Find<QTabWidget>("SSTab1");
    QCOMPARE(tab1->tabText(tab1->currentIndex()), QString("Main"));
    auto* tab2 = Find<QTabWidget>("SSTab2");
    QCOMPARE(tab2->tabText(tab2->currentIndex()), QString("Actual"));
    auto* tools = Find<QTabWidget>("ToolsTabs");
    QCOMPARE(tools->tabText(tools->currentIndex()), QString("History"));
    auto* info = Find<QTabWidget>("InfoTabs");
    QCOMPARE(info->tabText(info->currentIndex()), QString("Life"));
    for (const char* name : {"t", "DBGWindow", "Mwindow0", "Mwindow3", "HistView", "HistT", "Text1", "CB_Connections"}) {
      // Looks the widget up directly rather than through Find, so a missing one fails this test by
      // name instead of aborting the run.
      QVERIFY2(form_->findChild<QWidget*>(name) != nullptr, name);
    }
  }

  void traceShowsOnlyWhileDebugIsPressed() {
    auto* debug = Find<QPushButton>("DebugInfo");
    form_->client().DebugTrace("one");
    debug->click();  // off
    form_->client().DebugTrace("lost");
    debug->click();  // on again
    form_->client().DebugTrace("two;");
    form_->client().DebugTrace(" more");
    // "lost" was traced while the button was up and is dropped, not held back for later. The
    // semicolon ending "two;" is not shown and suppresses the line break, so " more" continues
    // that line.
    QCOMPARE(DebugText(), QString("one\ntwo more\n"));
  }

  void viewMirrorsAppendsCutsAndBytes() {
    RichText& model = form_->client().window(kMainWindow);
    // Covers three cases at once: CR LF becomes one line break, a lone CR vanishes, and the bytes
    // E9 and 80 show as an accented e and the euro sign.
    model.AppendBytes("caf\xE9\r\nline\rtwo\nthree\x80", kPlainStyle);
    model.AppendBytes("red", TextStyle{MakeRgb(255, 0, 0), true});
    auto* view = Find<RichTextView>("t");
    view->Flush();
    QCOMPARE(view->toPlainText(), QString::fromUtf8("caf\u00e9\nlinetwo\nthree\u20acred"));
    // Six model characters are the four letters of the first word plus CR and LF; the document
    // loses only five positions, because it holds no CR.
    model.DeleteFront(6);
    QCOMPARE(view->toPlainText(), QString::fromUtf8("linetwo\nthree\u20acred"));
    QTextCursor cursor(view->document());
    // Without a selection, charFormat describes the character before the cursor, so the end
    // position reads the last letter of "red".
    cursor.setPosition(view->toPlainText().size());
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
    QVERIFY(cursor.charFormat().fontWeight() == QFont::Bold);
    model.Clear();
    // Appended before any flush, so the view has to handle the clear and the new text in order and
    // keep nothing of the old.
    model.AppendBytes("x", kPlainStyle);
    view->Flush();
    QCOMPARE(view->toPlainText(), QString("x"));
  }

  // Cutting the front counts what the document holds: two positions for a character outside
  // the Basic Multilingual Plane, one for each combining mark, none for a CR.
  void frontCutsCountWideCharactersAndCombiningMarks() {
    RichText& model = form_->client().window(kMainWindow);
    auto* view = Find<RichTextView>("t");
    // Nine model characters but ten document positions: the two wide characters add one each and
    // the CR takes one away.
    const std::u32string line = U"\U0001F600 e\u0301 \U00010348x\r\n";
    for (int i = 0; i < 6; ++i) model.Append(line, i % 2 == 0 ? kPlainStyle : TextStyle{MakeRgb(0, 255, 0), false});
    view->Flush();
    // The first cut removes the emoji alone, the next a space, the e and its mark, the third a
    // space and the other wide character. All five add up to 25 of 54 characters, leaving the
    // third line's CR LF in front.
    for (std::size_t cut : {1u, 3u, 2u, 9u, 10u}) {
      model.DeleteFront(cut);
      QCOMPARE(view->toPlainText(), RichTextView::Displayed(std::u32string_view(model.Text())));
    }
    model.Append(line, kPlainStyle);  // a cut of text partly shown, partly still waiting
    model.DeleteFront(line.size() + 2);
    view->Flush();
    QCOMPARE(view->toPlainText(), RichTextView::Displayed(std::u32string_view(model.Text())));
  }

  void viewsMirrorTheirWindowsThroughWritesCutsAndClears() {
    Client& client = form_->client();
    auto* view = Find<RichTextView>("t");
    std::string colours[] = {"\x1b[0;31m", "\x1b[1;32m", "\x1b[4m", "\x1b[0m", "\x1b[36m"};
    for (int i = 0; i < 400; ++i) {
      // Only every third line ends in a break, so the others run together and several colours
      // share one displayed line.
      std::string line = colours[i % 5] + "line " + std::to_string(i) + (i % 3 == 0 ? "\r\n" : " \xc4\xb3 ");
      if (i % 97 == 0) line += "\x1b[2J";
      client.WriteWindow(line, kMainWindow);
      if (i % 50 == 0) QCoreApplication::processEvents();  // some runs shown, some still waiting
    }
    view->Flush();
    const RichText& model = client.window(kMainWindow);
    QCOMPARE(view->toPlainText(), RichTextView::Displayed(std::u32string_view(model.Text())));
    // Sample colours: the document position of model position p skips the CRs before it.
    const std::u32string& text = model.Text();
    int crs = 0;
    for (std::size_t p = 0; p < text.size(); ++p) {
      if (text[p] == U'\r') {
        ++crs;
        continue;
      }
      // Line breaks are skipped because a cursor just after one stands at the start of a block,
      // where charFormat describes the following character instead.
      if (p % 37 != 0 || text[p] == U'\n') continue;
      QTextCursor cursor(view->document());
      // The added 1 puts the cursor behind the character to be read. In "a\r\nb" the b is at model
      // position 3 with one CR before it, so it is at document position 2 and the cursor goes to
      // 3.
      cursor.setPosition(static_cast<int>(p) - crs + 1);
      const QTextCharFormat format = cursor.charFormat();
      // The mask drops the alpha byte that rgb() carries, and the "| 0u" makes the model's value
      // unsigned so that both sides compare as one type.
      QCOMPARE(format.foreground().color().rgb() & 0xFFFFFFu, model.StyleAt(p).color | 0u);
      QCOMPARE(format.fontWeight() == QFont::Bold, model.StyleAt(p).bold);
    }
  }

  void inputLineRunsCommandsAndEscapeHides() {
    auto* input = Find<QLineEdit>("Text1");
    QTest::keyClicks(input, "#lw 1 chat");
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(input->text(), QString());
    auto* tab1 = Find<QTabWidget>("SSTab1");
    // Number 1 in the command is the tab at index 2, and the label is shown in capitals. "#ULW"
    // without a number brings the tab's own name back.
    QCOMPARE(tab1->tabText(2), QString("CHAT"));
    QTest::keyClicks(input, "#ULW");
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(tab1->tabText(2), QString("Custom 1"));
    // Typed characters go out through the single-byte charset.
    input->insert(QString::fromUtf8("#echo 2 gr\u00fcn"));
    QTest::keyClick(input, Qt::Key_Return);
    QCOMPARE(form_->client().window(kCustomWindow1).Text(), std::u32string(U"GR\u00dcN\r\n"));
    QTest::keyClicks(input, "kept");
    QTest::keyClick(input, Qt::Key_Escape);
    QVERIFY(!form_->isVisible());
    QCOMPARE(input->text(), QString("kept"));
  }

  void connectsSendsInitStringAndDisconnects() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    SiteRecord site;
    site.name = "local";
    site.host = "127.0.0.1";
    site.port = server.serverPort();
    // A number between hash signs stands for the byte of that value: #10# is sent as a line feed
    // and #24# as \x18, twelve bytes in all.
    site.initString = "north#10#south#24#";
    form_->client().siteList = {site};
    form_->client().connectionBar().SetEntries({site.name});
    form_->client().ChooseSite(0);
    QCOMPARE(Find<QLineEdit>("PPort")->text(), QString::number(server.serverPort()));
    QCOMPARE(Find<QComboBox>("CB_Connections")->currentText(), QString("local"));

    Find<QPushButton>("CMD_CONNECT")->click();
    // No events have run since the click, so the click itself must disable the button, before the
    // connection is known to succeed.
    QVERIFY(!Find<QPushButton>("CMD_CONNECT")->isEnabled());
    QVERIFY(server.waitForNewConnection(5000));
    QTcpSocket* peer = server.nextPendingConnection();
    QByteArray got;
    // The macro evaluates this expression repeatedly, and += collects the bytes even if they
    // arrive in several pieces.
    QTRY_VERIFY_WITH_TIMEOUT((got += peer->readAll()).size() >= 12, 5000);
    QCOMPARE(got, QByteArray("north\nsouth\x18"));
    QVERIFY(form_->client().log().IsOpen());
    QVERIFY(DebugText().startsWith("hinstance:77\nprev instance:False\n"));

    Find<QPushButton>("CMD_DISCONNECT")->click();
    QVERIFY(Find<QPushButton>("CMD_CONNECT")->isEnabled());
    QVERIFY(!form_->client().log().IsOpen());
    // The state is tested first because waitForDisconnected returns false on a socket that is
    // already closed.
    QTRY_VERIFY_WITH_TIMEOUT(peer->state() != QAbstractSocket::ConnectedState || peer->waitForDisconnected(100), 5000);
  }

  void serverHangingUpReturnsToIdle() {
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    TypeAddress(server.serverPort());
    Find<QPushButton>("CMD_CONNECT")->click();
    QVERIFY(server.waitForNewConnection(5000));
    // Waits until the client has taken up the connection, so that the hang-up below ends a running
    // session.
    QTRY_VERIFY_WITH_TIMEOUT(form_->client().log().IsOpen(), 5000);
    QTcpSocket* peer = server.nextPendingConnection();
    peer->write("bye\r\n");
    // Pending data is still written before the socket closes, so "bye" goes out first.
    peer->disconnectFromHost();
    QTRY_VERIFY_WITH_TIMEOUT(Find<QPushButton>("CMD_CONNECT")->isEnabled(), 5000);
    QVERIFY(!Find<QPushButton>("CMD_DISCONNECT")->isEnabled());
    QVERIFY(!form_->client().log().IsOpen());
  }

  void refusedPortGivesTheSockLineAndIdleButtons() {
    quint16 port = 0;
    {
      QTcpServer probe;  // a port that was free a moment ago and has no listener now
      QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
      port = probe.serverPort();
    }
    TypeAddress(port);
    Find<QPushButton>("CMD_CONNECT")->click();
    QTRY_VERIFY_WITH_TIMEOUT(Find<QPushButton>("CMD_CONNECT")->isEnabled(), 5000);
    QVERIFY(!Find<QPushButton>("CMD_DISCONNECT")->isEnabled());
    const QStringList lines = DebugText().split('\n');
    // The two instance lines come first, so the socket line has index 2. 111 is Linux's number for
    // a refused connection. value() gives an empty string if the trace is shorter, so the
    // comparison fails without reading past the list.
    QCOMPARE(lines.value(2), QString("Sock 0 Connection refused 111"));
  }

  void badPortIsRefusedWithoutConnecting() {
    // Called for the host address only; the port it types is replaced by one above 65535.
    TypeAddress(1);
    Find<QLineEdit>("PPort")->setText("");
    QTest::keyClicks(Find<QLineEdit>("PPort"), "99999");
    Find<QPushButton>("CMD_CONNECT")->click();
    // Checked without waiting, since the port is rejected within the click and no connection
    // attempt is pending.
    QVERIFY(Find<QPushButton>("CMD_CONNECT")->isEnabled());
    QVERIFY(DebugText().contains("Sock -1 Port \"99999\" is not a whole number in 1..65535 0"));
  }
};

}  // namespace bw

QTEST_MAIN(bw::MainFormTest)
#include "main_form_test.moc"
