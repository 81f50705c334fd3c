/*
 * Sends key events to the real main window to check that Up and Down walk through earlier input
 * lines and that history carries over to the next run. Each test gets a fresh temporary home and
 * form; destroying the form writes the history file, so resetting it and calling Open again on the
 * same home plays a second run.
 */
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include "shell/qt/main_form.h"

namespace bw {

// Up and Down in the input line, through the real widget.
class InputHistoryWidgetTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> home_;
  std::unique_ptr<MainForm> form_;

  void Open() {
    ClientOptions options;
    options.programDir = (home_->path() + "/home").toStdString();
    form_ = std::make_unique<MainForm>(options);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  QLineEdit* Input() { return form_->findChild<QLineEdit*>("Text1"); }
  void Type(const QString& line) {
    Input()->insert(line);  // key clicks know ASCII only
    QTest::keyClick(Input(), Qt::Key_Return);
  }

 private slots:
  void init() {
    home_ = std::make_unique<QTemporaryDir>();
    Open();
  }
  void cleanup() {
    // The form goes first because its end writes into the directory that home_ deletes.
    form_.reset();
    home_.reset();
  }

  void upAndDownRecallLinesAndGiveBackTheTypedText() {
    Type("north");
    Type("#echo 2 hi");
    QTest::keyClicks(Input(), "half");
    QTest::keyClick(Input(), Qt::Key_Up);
    QCOMPARE(Input()->text(), QString("#echo 2 hi"));
    QTest::keyClick(Input(), Qt::Key_Up);
    QCOMPARE(Input()->text(), QString("north"));
    // A further Up at the oldest line stays there instead of wrapping or clearing.
    QTest::keyClick(Input(), Qt::Key_Up);
    QCOMPARE(Input()->text(), QString("north"));
    QTest::keyClick(Input(), Qt::Key_Down);
    QCOMPARE(Input()->text(), QString("#echo 2 hi"));
    QTest::keyClick(Input(), Qt::Key_Down);
    QCOMPARE(Input()->text(), QString("half"));
    // A recalled line is sent like a typed one.
    Input()->clear();
    QTest::keyClick(Input(), Qt::Key_Up);
    QTest::keyClick(Input(), Qt::Key_Return);
    // One HI comes from typing the line, the other from recalling it.
    QCOMPARE(form_->client().window(kCustomWindow1).Text(), std::u32string(U"HI\r\nHI\r\n"));
    QCOMPARE(Input()->text(), QString());
  }

  void aLineTypedWhileNothingShowsIsNeverKeptNorSaved() {
    Type("#INK 0");
    Type("hunter2");
    Type("#INK 1");
    Type(QString::fromUtf8("say gr\u00fc\u00df dich"));
    form_.reset();  // the end of the run writes the file
    QFile file(home_->path() + "/home/input-history.txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Both "hunter2" and "#INK 1" are absent, as each was entered while ink was still 0. The
    // umlaut and the sharp s take one byte each.
    QCOMPARE(file.readAll(), QByteArray("#INK 0\r\nsay gr\xfc\xdf dich\r\n"));

    Open();  // the next run reads it
    QTest::keyClick(Input(), Qt::Key_Up);
    QCOMPARE(Input()->text(), QString::fromUtf8("say gr\u00fc\u00df dich"));
    QTest::keyClick(Input(), Qt::Key_Up);
    QCOMPARE(Input()->text(), QString("#INK 0"));
  }
};

}  // namespace bw

QTEST_MAIN(bw::InputHistoryWidgetTest)
#include "input_history_widget_test.moc"
