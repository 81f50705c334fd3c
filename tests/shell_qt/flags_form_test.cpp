/*
 * Drives the flags dialog from inside the main window and checks both directions: a click on a
 * check box changes the client's flag, and a statement typed in the input line changes the box.
 * Each test gets its own window over an empty directory, opened and closed around it. Widgets are
 * looked up by object name, so the tests depend on those names.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "form_fixture.h"
#include "shell/qt/flags_form.h"
#include "shell/qt/twips.h"

namespace bw::testing {

class FlagsFormTest : public QObject, public FormFixture {
  Q_OBJECT

 private:
  QCheckBox* Box(int n) {
    const std::string name = "TRGFLAG" + std::to_string(n);
    // Find ends the run when no widget has the name, so callers use the result without a null
    // check.
    return Find<QCheckBox>(name.c_str());
  }
  FlagsForm* Dialog() { return Find<FlagsForm>("FlagsForm"); }
  void Type(const QString& line) {
    auto* input = Find<QLineEdit>("Text1");
    input->setText(line);
    QTest::keyClick(input, Qt::Key_Return);
  }
  QRect Twips(int left, int top, int width, int height) {
    const QWidget* on = Dialog();
    return {TwipsToPixels(on, left), TwipsToPixels(on, top), TwipsToPixels(on, width), TwipsToPixels(on, height)};
  }

 private slots:
  void init() { Open(); }
  void cleanup() { Close(); }

  void startsHiddenWithEveryFlagClearAndCaptionedByItsNumber() {
    QVERIFY(!Dialog()->isVisible());
    QCOMPARE(Dialog()->windowTitle(), QString("Flags"));
    QVERIFY(Dialog()->windowFlags().testFlag(Qt::Tool));
    for (int n = 0; n <= 83; ++n) {
      QVERIFY(!Box(n)->isChecked());
      QCOMPARE(Box(n)->text(), QString::number(n));
    }
    QCOMPARE(Box(0)->geometry(), Twips(120, 120, 1935, 375));
    // Six boxes make a row: box n is in column n % 6 and row n / 6, in steps of 2040 and 480
    // twips. Box 83 is in column 5 of row 13, at left 10320 and top 6360.
    QCOMPARE(Box(5)->geometry(), Twips(120 + 5 * 2040, 120, 1935, 375));
    QCOMPARE(Box(6)->geometry(), Twips(120, 600, 1935, 375));
    QCOMPARE(Box(83)->geometry(), Twips(120 + 5 * 2040, 120 + 13 * 480, 1935, 375));
    QCOMPARE(Find<QPushButton>("BTN_Close")->geometry(), Twips(10680, 6840, 1575, 375));
  }

  void boxCheckedByHandGatesTheNextTriggerTest() {
    Write("triggers/hunger.trigger", "flag1=3\r\npattern1=HUNGRY\r\naction=#ECHO 2 eat\r\n");
    // The window was already open when the file was written, so the triggers have to be read
    // again.
    client().ReloadTriggers();
    Find<QPushButton>("BTN_Flags")->click();
    QVERIFY(Dialog()->isVisible());
    QVERIFY(form().isVisible());  // not modal: the main window goes on
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    Type("#INJECT You are hungry");
    QCOMPARE(client().window(kCustomWindow1).Text(), std::u32string());
    // A QCheckBox takes clicks only on its indicator and text. The widget is wider than both, so a
    // click in its centre could miss.
    QTest::mouseClick(Box(3), Qt::LeftButton, {}, QPoint(5, Box(3)->height() / 2));
    QVERIFY(Box(3)->isChecked());
    QCOMPARE(client().flags().Value(3), 1);
    QCOMPARE(client().window(kCustomWindow1).Text(), std::u32string());  // the click alone runs nothing
    Type("#INJECT You are hungry");
    QCOMPARE(client().window(kCustomWindow1).Text(), std::u32string(U"EAT\r\n"));
    Box(3)->click();
    QCOMPARE(client().flags().Value(3), 0);
    // With the flag back at 0 the same text must add nothing, so the window still holds a single
    // EAT.
    Type("#INJECT You are hungry");
    QCOMPARE(client().window(kCustomWindow1).Text(), std::u32string(U"EAT\r\n"));
  }

  void statementsShowAtOnceWhileOpen() {
    Find<QPushButton>("BTN_Flags")->click();
    Type("#LABELFLAG 10 hungry");
    QCOMPARE(Box(10)->text(), QString("HUNGRY"));
    Type("#SETFLAG 10 1");
    QVERIFY(Box(10)->isChecked());
    Type("#SWITCHFLAG 10");
    QVERIFY(!Box(10)->isChecked());
    Type("#LF 11 R&D");
    QCOMPARE(Box(11)->text(), QString("R&&D"));  // shown as set, not as an access key
  }

  void everyWayOfClosingOnlyHides() {
    Box(7)->click();
    Type("#LF 7 seven");
    // The plus sign turns each lambda into a plain function pointer. Without it the three have
    // different types and the list does not compile.
    const auto closers = {
        +[](FlagsForm* d) { d->findChild<QPushButton*>("BTN_Close")->click(); },
        +[](FlagsForm* d) { QTest::keyClick(d, Qt::Key_Escape); },
        +[](FlagsForm* d) { d->close(); },
    };
    for (auto closeIt : closers) {
      Find<QPushButton>("BTN_Flags")->click();
      QVERIFY(Dialog()->isVisible());
      closeIt(Dialog());
      QVERIFY(!Dialog()->isVisible());
      QCOMPARE(client().flags().Value(7), 1);
      Find<QPushButton>("BTN_Flags")->click();
      QVERIFY(Box(7)->isChecked());
      QCOMPARE(Box(7)->text(), QString("SEVEN"));
      // Opening again while shown only brings it forward.
      Find<QPushButton>("BTN_Flags")->click();
      QVERIFY(Dialog()->isVisible());
      // The next round has to start from a hidden dialog.
      Dialog()->hide();
    }
  }
};

}  // namespace bw::testing

// Runs the private slots as tests, with init before and cleanup after each one. Q_OBJECT is used
// in a .cpp file here, so the generated moc file has to be included below.
QTEST_MAIN(bw::testing::FlagsFormTest)
#include "flags_form_test.moc"
