/*
 * Checks the about box alone and as opened from the main window: its layout and texts, the keys
 * that close it, and the button that starts a system information program. A fake launcher decides
 * which programs seem to be installed and records what would have been started. Where a modal
 * window blocks the click that opens it, the checks are queued on a zero timer first and run
 * inside that window's event loop.
 */
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <map>

#include "shell/qt/frm_about.h"
#include "shell/qt/main_form.h"

namespace bw {

// Looks programs up in a map and records starts instead of running anything. The dialog works on
// the launcher it is given, so a test declares the launcher first and it outlives the dialog.
class FakeLauncher : public ProgramLauncher {
 public:
  std::string FindOnPath(const std::string& name) override {
    auto it = installed.find(name);
    // An empty path means that the program is not installed.
    return it == installed.end() ? std::string() : it->second;
  }
  bool StartDetached(const std::string& path, const std::vector<std::string>& arguments) override {
    // One entry for each start: the path, then each argument after a space. Without arguments the
    // entry is just the path.
    started.push_back(QString::fromStdString(path));
    for (const auto& a : arguments) started.back() += " " + QString::fromStdString(a);
    return true;
  }

  std::map<std::string, std::string> installed;
  QStringList started;
};

class FrmAboutTest : public QObject {
  Q_OBJECT

 private:
  template <typename T>
  static T* Find(QWidget* in, const char* name) {
    T* widget = in->findChild<T*>(name);
    if (widget == nullptr) qFatal("no widget %s", name);
    return widget;
  }
  static int Px(QWidget* on, int twips) {
    // An inch has 1440 twips, and adding 0.5 before the cast rounds to the nearest pixel. At 120
    // dots per inch 585 twips are 48.75 and become 49. The horizontal resolution serves for
    // heights too.
    return static_cast<int>(twips * on->screen()->logicalDotsPerInchX() / 1440.0 + 0.5);
  }
  static QRect Twips(QWidget* on, int left, int top, int width, int height) {
    return QRect(Px(on, left), Px(on, top), Px(on, width), Px(on, height));
  }

  // Clicks "&System Info..." and returns the text of the message it showed, closing it; empty
  // when none appeared.
  static QString ClickSysInfo(frmAbout& about) {
    QString shown;
    // When a message opens, the click below returns only after this has closed it. When none
    // opens, this may run after the function has returned, so it must leave before touching shown,
    // which is gone by then.
    QTimer::singleShot(0, &about, [&] {
      auto* box = about.findChild<QMessageBox*>("SysInfoMessage");
      if (box == nullptr) return;
      // Gives title, text and button captions in one string, such as "Brackwater | some text |
      // OK", so that one comparison covers the whole message.
      shown = box->windowTitle() + " | " + box->text() + " |";
      for (QAbstractButton* b : box->buttons()) shown += " " + b->text();
      box->button(QMessageBox::Ok)->click();
    });
    Find<QPushButton>(&about, "cmdSysInfo")->click();
    return shown;
  }

 private slots:
  void showsTheProgramsTextsEachInItsPlace() {
    FakeLauncher launcher;
    frmAbout about(launcher);
    QCOMPARE(about.windowTitle(), QString("About Brackwater"));
    QVERIFY(about.isModal());
    QCOMPARE(about.size(), QSize(Px(&about, 6855), Px(&about, 4800)));
    // Equal limits mean that the user cannot resize the dialog.
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QVERIFY(!(about.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));

    const QString description =
        "Brackwater is a mainly a telnet client with triggering and macros capabilities.\nThe Brackwater developers";
    struct {
      const char* name;
      QString text;  // empty: not compared
      QRect twips;
      // Empty here also means not compared, but the loop over all the children still demands some
      // name.
      QString accessible;
    } rows[] = {
        {"picIcon", "", {240, 240, 585, 570}, "Brackwater icon"},
        {"lblTitle", "Brackwater", {1050, 240, 3885, 480}, "Brackwater"},
        {"lblVersion", "Version 2.1.293", {1050, 780, 3885, 225}, "Version 2.1.293"},
        {"lblDescription", description, {1050, 1125, 3885, 570}, QString(description).replace('\n', ' ')},
        {"lblThanks", "Special Thanx to ", {120, 1800, 855, 615}, "Special Thanx to"},
        {"lblThanksList", "", {960, 1800, 5655, 975}, ""},
        {"lblDisclaimer", "", {735, 3105, 3870, 825}, ""},
        {"cmdOK", "OK", {4800, 3360, 1260, 345}, "OK"},
        {"cmdSysInfo", "&System Info...", {4800, 3840, 1245, 345}, "System Info..."},
        {"lblMail", "Please mail remarks to ", {720, 3960, 1935, 255}, "Please mail remarks to"},
        {"lblMailAddress", "", {2760, 3960, 2040, 255}, ""},
        {"lblWeb", "Offical Web Site", {720, 4200, 1935, 255}, "Offical Web Site"},
        {"lblWebAddress", "", {2760, 4200, 2040, 255}, ""},
    };
    for (const auto& row : rows) {
      QWidget* widget = Find<QWidget>(&about, row.name);
      const QRect& t = row.twips;
      QCOMPARE(widget->geometry(), Twips(&about, t.x(), t.y(), t.width(), t.height()));
      if (!row.text.isEmpty()) {
        auto* label = qobject_cast<QLabel*>(widget);
        // A row with a text must name a label or a push button, as the second cast is used without
        // a check.
        QCOMPARE(label != nullptr ? label->text() : qobject_cast<QPushButton*>(widget)->text(), row.text);
      }
      // The expected names are the shown texts made plain: no ampersand, no space at the end, and
      // a space in place of the line break.
      if (!row.accessible.isEmpty()) QCOMPARE(widget->accessibleName(), row.accessible);
    }
    // Every control, our own choices included, can be told apart by a screen reader.
    for (QWidget* widget : about.findChildren<QWidget*>()) {
      QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(widget->objectName()));
    }
    // The picture keeps its own pixel size and is not scaled from twips. At 96 dots per inch the
    // label around it is 39 by 38.
    QCOMPARE(Find<QLabel>(&about, "picIcon")->pixmap().size(), QSize(35, 34));
    QCOMPARE(Find<QWidget>(&about, "lblMailAddress")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(Find<QWidget>(&about, "lblWebAddress")->palette().color(QPalette::WindowText), QColor(0, 0, 128));
  }

  void enterAndEscapeCloseIt() {
    // Qt has separate codes for the main Return key and the keypad's Enter. Each key needs a new
    // dialog, since the one before is closed.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      FakeLauncher launcher;
      frmAbout about(launcher);
      about.show();
      QVERIFY(QTest::qWaitForWindowExposed(&about));
      QTest::keyClick(&about, key);
      // A failure names the key by its hexadecimal code, for example 1000000 for Escape.
      QVERIFY2(!about.isVisible(), qPrintable(QString::number(key, 16)));
      QVERIFY(launcher.started.isEmpty());
    }
  }

  void systemInfoStartsTheProgramOrSaysItIsUnavailable() {
    FakeLauncher none;
    frmAbout about(none);
    about.show();
    QCOMPARE(ClickSysInfo(about), QString("Brackwater | System Information Is Unavailable At This Time | OK"));
    QVERIFY(about.isVisible());

    FakeLauncher kde;
    kde.installed = {{"kinfocenter", "/usr/bin/kinfocenter"}};
    frmAbout withProgram(kde);
    withProgram.show();
    QCOMPARE(ClickSysInfo(withProgram), QString());
    QCOMPARE(kde.started, QStringList{"/usr/bin/kinfocenter"});
    QVERIFY(withProgram.isVisible());
  }

  // "&About" on the System tab opens the box modally over the main window; the input line has
  // the focus again once it closes.
  void opensFromTheSystemTabCentredOnTheMainWindow() {
    QTemporaryDir home;
    ClientOptions options;
    options.programDir = (home.path() + "/home").toStdString();
    MainForm form(options);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The dialog no longer exists when the click returns, so its state is copied here and checked
    // afterwards. A QVERIFY inside the lambda would leave only the lambda, not the test.
    struct {
      bool found = false, modal = false;
      QPoint centre;
    } seen;
    QTimer::singleShot(0, &form, [&] {
      auto* about = form.findChild<frmAbout*>("frmAbout");
      if (about == nullptr) return;
      seen.found = true;
      seen.modal = QApplication::activeModalWidget() == about;
      seen.centre = about->geometry().center();
      // Closes the dialog and so lets the click below return. Without it the test would hang
      // there.
      QTest::keyClick(about, Qt::Key_Escape);
    });
    auto* button = Find<QPushButton>(&form, "CMD_About");
    button->setFocus();  // as a mouse click leaves it
    button->click();
    QVERIFY(seen.found);
    QVERIFY(seen.modal);
    // Halving an odd size can shift a centre by a pixel, so a total of 2 pixels across and down is
    // allowed.
    QVERIFY((seen.centre - form.geometry().center()).manhattanLength() <= 2);
    // The dialog must be gone after closing, not just hidden.
    QVERIFY(form.findChild<frmAbout*>("frmAbout") == nullptr);
    QCOMPARE(form.focusWidget(), Find<QWidget>(&form, "Text1"));
  }
};

}  // namespace bw

QTEST_MAIN(bw::FrmAboutTest)
#include "frm_about_test.moc"
