/*
 * Drives the site manager dialog with real clicks and keys and checks its screen, its layout and
 * the files it writes. Some tests build the dialog alone with a site file and a replaceable pause;
 * one goes through the main window, where the dialog runs in its own event loop, and follows a new
 * site from typing to a live connection. The dialog's list, its edit boxes and CONN.VOR must agree
 * after each step, so expected files are compared byte for byte.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "shell/fakes.h"
#include "shell/qt/dlg_site_man.h"
#include "shell/qt/main_form.h"

namespace bw {
namespace {

// Counts how often a watched widget is shown. It returns false so that the event still reaches the
// widget.
class ShowCounter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show) ++shows;
    return false;
  }
  int shows = 0;
};

// Aborts on a missing widget, so callers can use the result unchecked. QVERIFY would not do here:
// it returns without a value, which a function with a result cannot.
template <typename T>
T* Find(QObject* parent, const char* name) {
  T* widget = parent->findChild<T*>(name);
  if (widget == nullptr) qFatal("no widget %s", name);
  return widget;
}

// Opened as binary so that the "\r\n" line ends survive on every platform. A file that is not
// there reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// As Save writes them: an empty description is held as one line break, written as two lines.
constexpr const char* kTwoSites =
    "SITE=First\r\nSSNA=one\r\nSDNS=one.example\r\nSDNA=\r\nSDP_=4000\r\nSAP_=4001\r\nSTRI=\r\nSDSC=\r\n\r\n\r\n#\r\n"
    "SITE=Second\r\nSSNA=two\r\nSDNS=two.example\r\nSDNA=\r\nSDP_=5000\r\nSAP_=5001\r\nSTRI=\r\nSDSC=\r\n\r\n\r\n#\r\n";

}  // namespace

class DlgSiteManTest : public QObject {
  Q_OBJECT

 private slots:
  // "Saved successfully" must reach the screen for the pause, not only the window's backing
  // store: another client of the display grabs the frame's place while the dialog sleeps.
  // Needs a real display (the "_on_display" run of this test, under Xvfb).
  void savedFrameIsOnTheScreenDuringThePause() {
    if (QGuiApplication::platformName() != "xcb") QSKIP("needs an X display: run on one");
    QTemporaryDir home;
    const std::string file = home.path().toStdString() + "/CONN.VOR";
    std::ofstream(file, std::ios::binary) << kTwoSites;
    const QString shot = home.path() + "/during-pause.png";
    // The dialog calls Sleep while its frame is up, so code placed here runs at just that moment.
    // The length asked for is ignored.
    struct GrabbingPause : Pause {
      QWidget* frame = nullptr;
      QString shot;
      bool grabbed = false;
      // Blocks as the real pause does, for as long as the display's grab takes.
      void Sleep(int) override {
        // The grab is cut out of the whole screen, so the frame's corner is turned into screen
        // coordinates. A frame of 200 by 40 at 10, 20 gives "200x40+10+20".
        const QRect r(frame->mapToGlobal(QPoint(0, 0)), frame->size());
        const QString geometry = QString("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y());
        // execute waits for the program and gives its exit code, or a negative number when it
        // cannot be started, so a missing tool also leaves `grabbed` false.
        grabbed = QProcess::execute("import", {"-window", "root", "-crop", geometry, "png:" + shot}) == 0;
      }
    } pause;
    DLG_SiteMan dialog(file, [](std::string_view) {}, pause);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::qWait(100);
    // The frame is a child of the dialog, so it can be filled in no earlier than here, and it must
    // be before the click that leads to Sleep.
    pause.frame = Find<QWidget>(&dialog, "frmSaved");
    pause.shot = shot;
    // Saving and its pause run inside this click, so `grabbed` is settled when it returns.
    Find<QPushButton>(&dialog, "OKButton")->click();
    if (!pause.grabbed) QSKIP("no ImageMagick import to grab the display with");
    const QImage image(shot);
    QVERIFY(!image.isNull());
    int red = 0;  // the frame's text is red on grey
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        // Smoothed letter edges blend into the grey and may miss these limits, so the test asks
        // for more than 50 clear red pixels and not for an exact picture. Grey such as 192, 192,
        // 192 fails on green and blue.
        if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++red;
      }
    }
    QVERIFY2(red > 50, qPrintable(QString("%1 red pixels where the frame should be").arg(red)));
  }

  void siteAddedInTheManagerIsChosenAndConnects() {
    QTemporaryDir home;
    ClientOptions options;
    // This folder does not exist yet; the site file read from it further down shows that it gets
    // created.
    options.programDir = (home.path() + "/home").toStdString();
    MainForm form(options);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    // What the dialog looked like while it was open; checked once exec() has returned.
    struct {
      bool found = false;
      QString title;
      bool modal = false;
      QSize size, designSize;
      bool fixed = false;
      QStringList listAfterAdd;
      // Starts at 0 because -1 is the expected answer, which then has to come from the dialog.
      int listChosenAfterAdd = 0;
      int savedShows = 0;
      bool savedHiddenAfter = false;
      bool closedByEnter = false;
    } seen;
    // exec() blocks the click below; the dialog is driven from inside its own event loop.
    QTimer::singleShot(0, &form, [&] {
      auto* dialog = form.findChild<DLG_SiteMan*>("DLG_SiteMan");
      // Leaves `found` false, and the first check after the click reports it.
      if (dialog == nullptr) return;
      seen.found = true;
      seen.title = dialog->windowTitle();
      seen.modal = dialog->isModal();
      seen.size = dialog->size();
      const double dpi = dialog->screen()->logicalDotsPerInchX();
      // The design is in twips, 1440 to the inch, and 0.5 rounds to the nearest pixel. At 96 dots
      // per inch, 8430 gives 562 and the summed height of 6600 gives 440.
      seen.designSize = QSize(static_cast<int>(8430 * dpi / 1440 + 0.5), static_cast<int>((5760 + 480 + 360) * dpi / 1440 + 0.5));
      // Equal limits mean the user cannot resize the window.
      seen.fixed = dialog->minimumSize() == dialog->maximumSize();

      QTest::keyClicks(Find<QLineEdit>(dialog, "TXT_SiteName"), "Local");
      QTest::keyClicks(Find<QLineEdit>(dialog, "TXT_SSname"), "loc");
      QTest::keyClicks(Find<QLineEdit>(dialog, "TXT_DNSIP"), "127.0.0.1");
      QTest::keyClicks(Find<QLineEdit>(dialog, "TXT_Dport"), QString::number(server.serverPort()));
      // A port with a fraction is rounded: both the file and the main window must show 24.
      QTest::keyClicks(Find<QLineEdit>(dialog, "TXT_Aport"), "23.5");
      // The blanks at both ends are to be dropped on saving. "#10#" stays as typed in the file and
      // becomes the byte 10 when sent.
      QTest::keyClicks(Find<QLineEdit>(dialog, "TXT_STRI"), "  hello#10#  ");
      auto* desc = Find<QPlainTextEdit>(dialog, "TXT_DESC");
      QTest::keyClicks(desc, "line one");
      // Ctrl+Enter breaks the line; Enter alone closes the dialog, as tried at the end.
      QTest::keyClick(desc, Qt::Key_Return, Qt::ControlModifier);
      QTest::keyClicks(desc, "line two");
      Find<QPushButton>(dialog, "CMD_SiteAdd")->click();
      auto* list = Find<QListWidget>(dialog, "SitesList");
      for (int i = 0; i < list->count(); ++i) seen.listAfterAdd.append(list->item(i)->text());
      seen.listChosenAfterAdd = list->currentRow();

      auto* saved = Find<QWidget>(dialog, "frmSaved");
      ShowCounter counter;
      // Attached just around the save, so that events from opening the dialog are not counted.
      saved->installEventFilter(&counter);
      Find<QPushButton>(dialog, "OKButton")->click();
      saved->removeEventFilter(&counter);
      seen.savedShows = counter.shows;
      // isHidden tells whether the frame itself was hidden, whatever the state of the windows
      // around it.
      seen.savedHiddenAfter = saved->isHidden();

      QTest::keyClick(desc, Qt::Key_Return);  // Enter in the description closes the dialog
      seen.closedByEnter = !dialog->isVisible();
      // If Enter failed to close it, exec() would go on waiting and the test would hang; this lets
      // it end and fail on `closedByEnter`.
      if (dialog->isVisible()) dialog->reject();
    });
    // Returns once the dialog has closed. The timer above is already queued and fires inside the
    // dialog's event loop.
    Find<QPushButton>(&form, "CMD_SaveConnection")->click();

    QVERIFY(seen.found);
    QCOMPARE(seen.title, QString("Servers Management"));
    QVERIFY(seen.modal);
    QCOMPARE(seen.size, seen.designSize);
    QVERIFY(seen.fixed);
    QCOMPARE(seen.listAfterAdd, QStringList{"Local"});
    QCOMPARE(seen.listChosenAfterAdd, -1);
    QCOMPARE(seen.savedShows, 1);
    QVERIFY(seen.savedHiddenAfter);
    QVERIFY(seen.closedByEnter);
    // The form must not keep the closed dialog among its children, or dialogs would pile up with
    // use.
    QVERIFY(form.findChild<DLG_SiteMan*>() == nullptr);

    std::ifstream in(home.path().toStdString() + "/home/CONN.VOR", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The typed description starts on the line below its "SDSC=" key, with its line break written
    // as "\r\n", and "#" ends the record.
    QCOMPARE(QString::fromStdString(bytes.str()),
             QString("SITE=Local\r\nSSNA=loc\r\nSDNS=127.0.0.1\r\nSDNA=\r\nSDP_=%1\r\nSAP_=24\r\nSTRI=hello#10#\r\n"
                     "SDSC=\r\nline one\r\nline two\r\n#\r\n")
                 .arg(server.serverPort()));

    auto* selector = Find<QComboBox>(&form, "CB_Connections");
    // Nothing was picked in the main window: the new site must have been chosen by closing the
    // dialog, and its address put in the boxes.
    QCOMPARE(selector->count(), 1);
    QCOMPARE(selector->currentText(), QString("Local"));
    QCOMPARE(Find<QLineEdit>(&form, "Site")->text(), QString("127.0.0.1"));
    QCOMPARE(Find<QLineEdit>(&form, "PPort")->text(), QString::number(server.serverPort()));
    QCOMPARE(Find<QLineEdit>(&form, "SPort")->text(), QString("24"));

    Find<QPushButton>(&form, "CMD_CONNECT")->click();
    QVERIFY(server.waitForNewConnection(5000));
    QTcpSocket* peer = server.nextPendingConnection();
    QByteArray got;
    // The condition is evaluated again and again, so it adds to `got` what each read returns;
    // bytes arriving in pieces are kept until the six of "hello" and the line feed are there.
    QTRY_VERIFY_WITH_TIMEOUT((got += peer->readAll()).size() >= 6, 5000);
    QCOMPARE(got, QByteArray("hello\n"));
    Find<QPushButton>(&form, "CMD_DISCONNECT")->click();
  }

  // The per-site options lie inside the dialog, apart from each other and from the buttons,
  // each wide enough for its caption.
  void optionsRowControlsNeitherOverlapNorClip() {
    QTemporaryDir home;
    testing::FakePause pause;
    DLG_SiteMan dialog(home.path().toStdString() + "/CONN.VOR", [](std::string_view) {}, pause);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QList<QWidget*> row;
    for (auto* box : dialog.findChildren<QCheckBox*>()) {
      // sizeHint is the width the caption and its box ask for; anything narrower cuts the text.
      QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->objectName()));
      row.append(box);
    }
    row.append(Find<QLineEdit>(&dialog, "TXT_MacroPrefix"));
    for (auto* button : dialog.findChildren<QPushButton*>()) row.append(button);
    for (int i = 0; i < row.size(); ++i) {
      // geometry() is relative to the parent, so this comparison holds for controls placed
      // directly on the dialog.
      QVERIFY2(dialog.rect().contains(row[i]->geometry()), qPrintable(row[i]->objectName()));
      // Starting at i + 1 takes each pair once and keeps a control from being compared with
      // itself.
      for (int j = i + 1; j < row.size(); ++j) {
        QVERIFY2(!row[i]->geometry().intersects(row[j]->geometry()),
                 qPrintable(row[i]->objectName() + " and " + row[j]->objectName()));
      }
    }
  }

  // Focus alone chooses nothing: Delete then Save with no entry chosen keeps both sites, and
  // tabbing into the list keeps what was typed into the boxes.
  void listTakingTheFocusChoosesNoSite() {
    QTemporaryDir home;
    const std::string file = home.path().toStdString() + "/CONN.VOR";
    std::ofstream(file, std::ios::binary) << kTwoSites;
    testing::FakePause pause;
    DLG_SiteMan dialog(file, [](std::string_view) {}, pause);
    dialog.show();
    // Active and not merely exposed: hasFocus() is false in a window that is not active.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* list = Find<QListWidget>(&dialog, "SitesList");
    QCOMPARE(list->count(), 2);

    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list->hasFocus());
    QCOMPARE(list->currentRow(), -1);
    // With no row chosen, Delete has nothing to remove. The save that follows must give back the
    // same bytes, which also pins the format of a site that was read and written unchanged.
    Find<QPushButton>(&dialog, "CMD_SiteDelete")->click();
    Find<QPushButton>(&dialog, "OKButton")->click();
    QCOMPARE(QString::fromStdString(ReadAll(file)), QString(kTwoSites));

    auto* name = Find<QLineEdit>(&dialog, "TXT_SiteName");
    name->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(name->hasFocus());
    QTest::keyClicks(name, "Typed");
    list->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(list->hasFocus());
    QCOMPARE(name->text(), QString("Typed"));

    // An arrow key is a choice.
    QTest::keyClick(list, Qt::Key_Down);
    // With no current row, Down goes to the first one, and choosing it replaces the typed name
    // with the site's own.
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(name->text(), QString("First"));

    // The options row belongs to the chosen site and is saved beside the site file.
    Find<QCheckBox>(&dialog, "CHK_Utf8")->setChecked(true);
    Find<QCheckBox>(&dialog, "CHK_Naws")->setChecked(true);
    Find<QCheckBox>(&dialog, "CHK_FullColour")->setChecked(true);
    auto* prefix = Find<QLineEdit>(&dialog, "TXT_MacroPrefix");
    // Selected so that the slash replaces the prefix already there and is not added to it.
    prefix->selectAll();
    QTest::keyClicks(prefix, "/");
    // The name box still holds "First", so this changes the listed site; Save then writes it out.
    Find<QPushButton>(&dialog, "CMD_SiteAdd")->click();
    Find<QPushButton>(&dialog, "OKButton")->click();
    // The section is headed by the site's SSNA value, "one". The second site was left at its
    // defaults and gets no section.
    QCOMPARE(QString::fromStdString(ReadAll(home.path().toStdString() + "/site-options.txt")),
             QString("[one]\r\nencoding=utf-8\r\nmacro-prefix=/\r\nnaws=on\r\ncolours=full\r\n"));
    QTest::keyClick(list, Qt::Key_Down);  // Add/Modify chose nothing: down is the first site
    QVERIFY(Find<QCheckBox>(&dialog, "CHK_Utf8")->isChecked());
    QVERIFY(Find<QCheckBox>(&dialog, "CHK_Naws")->isChecked());
    QVERIFY(Find<QCheckBox>(&dialog, "CHK_FullColour")->isChecked());
    QCOMPARE(prefix->text(), QString("/"));
    QTest::keyClick(list, Qt::Key_Down);
    // The second site must show its own defaults and not what the first one left in the controls.
    QVERIFY(!Find<QCheckBox>(&dialog, "CHK_Utf8")->isChecked());
    QVERIFY(!Find<QCheckBox>(&dialog, "CHK_Naws")->isChecked());
    QVERIFY(!Find<QCheckBox>(&dialog, "CHK_FullColour")->isChecked());
    QCOMPARE(prefix->text(), QString("@"));
  }
};

}  // namespace bw

QTEST_MAIN(bw::DlgSiteManTest)
#include "dlg_site_man_test.moc"
