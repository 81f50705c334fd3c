/*
 * Opens the bulk dialog through the main window's button, leaves it in different ways and checks
 * what was echoed, what a loopback server received and what text stayed in the box. The button's
 * click does not return while the dialog is open, so Use registers what to do inside it before
 * clicking. Two recorders write to one list, which makes the order across two output windows
 * visible.
 */
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "form_fixture.h"
#include "output/rich_text.h"
#include "shell/qt/bulk.h"

namespace bw::testing {

// Writes to the main window and to Custom 1 in the order they happen.
class WindowRecorder : public RichTextObserver {
 public:
  // The text and the list are held by reference and must outlive the recorder, which stays
  // registered from here until its destructor.
  WindowRecorder(RichText& text, QString tag, QStringList& out) : text_(text), tag_(std::move(tag)), out_(out) {
    text_.AddObserver(this);
  }
  ~WindowRecorder() override { text_.RemoveObserver(this); }
  void OnAppended(std::u32string_view text, TextStyle) override {
    // Trimming drops the line end, so "north" and its line break appended to window 0 are listed
    // as "0:north".
    out_.append(tag_ + QString::fromStdU32String(std::u32string(text)).trimmed());
  }
  void OnFrontCut(std::u32string_view) override {}
  void OnCleared() override {}
  void OnRestyled(TextStyle) override {}

 private:
  RichText& text_;
  QString tag_;
  QStringList& out_;
};

class BulkTest : public QObject, public FormFixture {
  Q_OBJECT

 private:
  // The dialog exists, hidden, before its first use and is kept between uses, so its box can be
  // read while it is closed.
  Bulk* Dialog() { return Find<Bulk>("Bulk"); }
  // Opens the dialog with "&Bulk", types `text` into it and leaves it with `how`.
  void Use(const QString& text, const char* how) {
    const QString typed = text;
    // Copied to a std::string so that the comparisons in the callback compare characters and not
    // pointers.
    const std::string button = how;
    WhenModalOpens([typed, button](QWidget* modal) {
      auto* box = modal->findChild<QPlainTextEdit*>("TXT_Bulk");
      // A null string means leave the box as it is. An empty but non-null one would clear it.
      if (!typed.isNull()) {
        box->selectAll();
        box->insertPlainText(typed);  // as pasted
      }
      // Any name other than these two is taken as the object name of a button in the dialog.
      if (button == "Escape") QTest::keyClick(modal, Qt::Key_Escape);
      else if (button == "frame") modal->close();
      else modal->findChild<QPushButton*>(button.c_str())->click();
    });
    Find<QPushButton>("BTN_BULK")->click();
  }
  QString BoxText() { return Dialog()->findChild<QPlainTextEdit*>("TXT_Bulk")->toPlainText(); }
  QByteArray Receive(QTcpSocket* peer, int size) {
    QByteArray got;
    // Up to 500 rounds of 10 ms, about five seconds. The client lives in this same thread, so its
    // events must be processed here or its bytes would not get sent. When time runs out, whatever
    // came is returned and the caller's comparison fails.
    for (int i = 0; i < 500 && got.size() < size; ++i) {
      peer->waitForReadyRead(10);
      QCoreApplication::processEvents();
      got += peer->readAll();
    }
    return got;
  }
  // Connects to a loopback server and waits until the client counts as connected.
  void Connect(QTcpServer& server, QTcpSocket** peer) {
    // Port 0 lets the system pick a free one. A failed check returns from this helper alone, so
    // the caller has to test `peer` before using it.
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    client().connectionBar().TypeSite("127.0.0.1");
    client().connectionBar().TypePport(std::to_string(server.serverPort()));
    Find<QPushButton>("CMD_CONNECT")->click();
    QVERIFY(server.waitForNewConnection(5000));
    *peer = server.nextPendingConnection();
    // The server can accept before the client has handled its own connected signal, so the
    // client's side is waited for as well.
    QTRY_VERIFY_WITH_TIMEOUT(client().log().IsOpen(), 5000);
  }

 private slots:
  void init() { Open(); }
  void cleanup() { Close(); }

  void startsHiddenAsDesigned() {
    QVERIFY(!Dialog()->isVisible());
    QCOMPARE(Dialog()->windowTitle(), QString("Bulk"));
    auto* box = Dialog()->findChild<QPlainTextEdit*>("TXT_Bulk");
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(QFontInfo(box->font()).fixedPitch());
    QCOMPARE(Dialog()->findChild<QPushButton*>("OKButton")->text(), QString("&Send"));
    QCOMPARE(Dialog()->findChild<QPushButton*>("CancelButton")->text(), QString("&Cancel"));
  }

  void threeLinesRunInOrderThenTheBoxIsEmpty() {
    Write("macros/walk.macro", "west\r\n");
    QTcpServer server;
    QTcpSocket* peer = nullptr;
    Connect(server, &peer);
    QVERIFY(peer != nullptr);
    QStringList order;
    // The tags are the numbers #ECHO uses for windows: the "2" in the typed line lands in the
    // window recorded as "2:".
    WindowRecorder main(client().window(kMainWindow), "0:", order);
    WindowRecorder custom(client().window(kCustomWindow1), "2:", order);

    // One line of each kind: plain text, a statement and a macro call. The macro's "west" must
    // come after the echo, and the echo is shown but not sent.
    Use("north\n#ECHO 2 done\n@walk", "OKButton");
    QVERIFY(Dialog()->BulkResult);
    QCOMPARE(order, (QStringList{"0:north", "2:DONE", "0:west"}));
    QCOMPARE(Receive(peer, 11), QByteArray("north\r\nwest\r\n"));
    QCOMPARE(BoxText(), QString());

    Use(QString(), "OKButton");  // empty: one bare line end
    QCOMPARE(Receive(peer, 2), QByteArray("\r\n"));
  }

  void cancelEscapeAndTheFrameKeepTheTextAndSendNothing() {
    for (const char* how : {"CancelButton", "Escape", "frame"}) {
      Use("kept line", how);
      QVERIFY2(!Dialog()->BulkResult, how);
      QVERIFY(!Dialog()->isVisible());
      QCOMPARE(BoxText(), QString("kept line"));
    }
    // Typed text that is run is echoed in the main window, so an empty window shows that none of
    // the three exits ran it.
    QCOMPARE(client().window(kMainWindow).Text(), std::u32string());
    // Opened again, the kept text is still there to send.
    Use(QString(), "CancelButton");
    QCOMPARE(BoxText(), QString("kept line"));
  }
};

}  // namespace bw::testing

QTEST_MAIN(bw::testing::BulkTest)
#include "bulk_test.moc"
