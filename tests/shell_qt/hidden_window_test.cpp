// The ways back to a hidden main window: the tray icon, show.txt and a second start, with the
// tool windows going and coming with it.
#include <QDialog>
#include <QLineEdit>
#include <QLocalSocket>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QtTest>
#include <fstream>

#include "shell/qt/flags_form.h"
#include "shell/qt/main_window_hider.h"
#include "shell/qt/running_copy.h"
#include "shell_qt/form_fixture.h"

namespace bw {

class HiddenWindowTest : public QObject, public testing::FormFixture {
  Q_OBJECT

  FlagsForm* Flags() { return form().findChild<FlagsForm*>(); }

 private slots:
  void cleanup() { Close(); }

  // On a plain window with a tool window and an application-modal dialog beside it.
  void theTrayIconLeadsBackAndTheToolWindowsFollow() {
    for (const bool trayAvailable : {true, false}) {
      QWidget main;
      auto* tool = new QDialog(&main);
      auto* modal = new QDialog(&main);
      modal->setWindowModality(Qt::ApplicationModal);
      int shows = 0;
      MainWindowHider hider(main, [&] {
        ++shows;
        main.show();
        hider.Restore();
      }, [trayAvailable] { return trayAvailable; });
      main.show();
      tool->show();
      modal->show();
      QCOMPARE(hider.trayIcon().toolTip(), QString("Brackwater: not connected"));
      hider.SetConnectionState("connected to Dune (127.0.0.1:4000)");
      QCOMPARE(hider.trayIcon().toolTip(), QString("Brackwater: connected to Dune (127.0.0.1:4000)"));

      hider.Hide();
      hider.Hide();  // #BOSS while hidden: the tool window is still the one to bring back
      QVERIFY(main.isHidden());
      QVERIFY(tool->isHidden());
      QVERIFY(modal->isVisible());  // hiding it would end its own loop
      QCOMPARE(hider.trayIcon().isVisible(), trayAvailable);

      emit hider.trayIcon().activated(QSystemTrayIcon::Context);  // only opens the menu
      QCOMPARE(shows, 0);
      emit hider.trayIcon().activated(QSystemTrayIcon::Trigger);
      QCOMPARE(shows, 1);
      QVERIFY(main.isVisible());
      QVERIFY(tool->isVisible());
      QVERIFY(!hider.trayIcon().isVisible());
      modal->hide();
    }
  }

  void escapeHidesTheFlagsDialogTooAndShowTxtBringsBothBack() {
    Open();
    Find<QPushButton>("BTN_Flags")->click();
    QVERIFY(Flags()->isVisible());
    QTest::keyClick(Find<QLineEdit>("Text1"), Qt::Key_Escape);
    QVERIFY(form().isHidden());
    QVERIFY(Flags()->isHidden());
    std::ofstream(home() / "show.txt") << "";
    client().OnHousekeepingTick();
    QVERIFY(form().isVisible());
    QVERIFY(Flags()->isVisible());
    QVERIFY(!std::filesystem::exists(home() / "show.txt"));
  }

  // A connection lost while the window is hidden: its notice waits for the window.
  void aNoticeWaitsForTheHiddenWindow() {
    Open();
    client().OnInputEscape();
    client().OnError(10054, "Connection reset by peer", 0);
    auto* notice = form().findChild<QMessageBox*>("Notice");
    QVERIFY(notice != nullptr);
    QVERIFY(notice->isHidden());
    form().ShowMainWindow();
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(), QString("Connection reset by peer"));
  }

  void theTooltipNamesTheConnectedSite() {
    Open();
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    client().ConnectTo("127.0.0.1", server.serverPort());
    const QString connected = QString("Brackwater: connected to 127.0.0.1:%1").arg(server.serverPort());
    QTRY_COMPARE(form().hider().trayIcon().toolTip(), connected);
    client().OnDisconnectClicked();
    QCOMPARE(form().hider().trayIcon().toolTip(), QString("Brackwater: not connected"));
  }

  // The real program started again on the same directory: it brings back this window if it
  // is hidden and ends; beside a window in view it runs as a copy of its own.
  void aSecondStartBringsBackTheHiddenWindow() {
    Open();
    RunningCopy first(home());
    QVERIFY(!first.previousInstance());
    QVERIFY(first.Listen([this] { return form().ShowIfHidden(); }));
    client().OnInputEscape();
    QVERIFY(form().isHidden());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("BRACKWATER_HOME", QString::fromStdString(home().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(BRACKWATER_BINARY, {});
    QVERIFY(second.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(second.state() == QProcess::NotRunning, 20000);
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(form().isVisible());

    QProcess beside;
    beside.setProcessEnvironment(env);
    beside.start(BRACKWATER_BINARY, {});
    QVERIFY(beside.waitForStarted());
    QTest::qWait(3000);
    QCOMPARE(beside.state(), QProcess::Running);
    beside.kill();  // our own child, by its pid
    QVERIFY(beside.waitForFinished());
  }

  void aRequestThatIsNotOursIsNotAnswered() {
    QTemporaryDir dir;
    RunningCopy first(dir.path().toStdString());
    int asked = 0;
    QVERIFY(first.Listen([&asked] { return ++asked > 0; }));
    QLocalSocket stranger;
    stranger.connectToServer(RunningCopy::ChannelName(dir.path().toStdString()));
    QVERIFY(stranger.waitForConnected(2000));
    stranger.write(QByteArray(200, 'x'));
    QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
    QCOMPARE(asked, 0);
  }
};

}  // namespace bw

QTEST_MAIN(bw::HiddenWindowTest)
#include "hidden_window_test.moc"
