/*
 * Tests the history page through the main window: paging by key and wheel, seeking and filtering,
 * and loading old logs. Before each test the history gets 100 numbered lines, so the numbers in
 * view tell which page is shown. The size of a page depends on font and window, so the tests
 * measure it and work out the expected lines from it. Views are flushed before their text is read.
 */
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <QtTest>
#include <fstream>

#include "shell/qt/main_form.h"
#include "shell/qt/rich_text_view.h"

namespace bw {

// Counts the key presses that reach a widget.
class KeySpy : public QObject {
 public:
  int keys = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) ++keys;
    // False lets the event go on, so the watched widget behaves as it would without the spy.
    return false;
  }
};

class HistoryPageTest : public QObject {
  Q_OBJECT

 private:
  // Declared before the window, so that the directory is destroyed after it, also when cleanup has
  // not run.
  std::unique_ptr<QTemporaryDir> home_;
  std::unique_ptr<MainForm> form_;

  template <typename T>
  T* Find(const char* name) {
    T* widget = form_->findChild<T*>(name);
    if (widget == nullptr) qFatal("no widget %s", name);
    return widget;
  }
  QString HistT() {
    auto* view = Find<RichTextView>("HistT");
    view->Flush();
    return view->toPlainText();
  }
  // The numbers of the lines ("line N" or "wN ...") that HistT shows whole, top to bottom.
  std::vector<int> WholeLines() {
    auto* view = Find<RichTextView>("HistT");
    view->Flush();
    std::vector<int> lines;
    // A block is one line of history, however many rows it wraps to. Its top is therefore measured
    // at its first character and its bottom at its last.
    for (QTextBlock block = view->document()->firstBlock(); block.isValid(); block = block.next()) {
      QTextCursor cursor(block);
      const int top = view->cursorRect(cursor).top();
      cursor.movePosition(QTextCursor::EndOfBlock);
      const int bottom = view->cursorRect(cursor).bottom();
      // The rectangles are relative to the viewport, so a negative top is a line cut off above.
      // The empty block after the last line break is skipped too, which also means that text[0]
      // exists below.
      if (top < 0 || bottom > view->viewport()->height() || block.text().isEmpty()) continue;
      const QString text = block.text();
      lines.push_back(text.mid(text.indexOf(text[0] == 'w' ? 'w' : ' ') + 1).split(' ').first().toInt());
    }
    return lines;
  }
  void ClickTab(const char* tabs, int index) {
    QTabBar* bar = Find<QTabWidget>(tabs)->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
  }

 private slots:
  void init() {
    home_ = std::make_unique<QTemporaryDir>();
    ClientOptions options;
    options.programDir = (home_->path() + "/home").toStdString();
    form_ = std::make_unique<MainForm>(options);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    std::string lines;
    for (int i = 1; i <= 100; ++i) lines += "line " + std::to_string(i) + (i == 40 ? " dragon" : "") + "\r\n";
    form_->client().history().Append(lines);
  }
  void cleanup() {
    form_.reset();
    home_.reset();
  }

  void keysAndWheelInHistTPageTheHistory() {
    ClickTab("SSTab2", 1);
    // A page is the lines that fit, all of them whole, and a move is one line less.
    const std::vector<int> last = WholeLines();
    const int fit = static_cast<int>(last.size());
    QVERIFY2(fit > 10 && fit < 40, qPrintable(QString::number(fit)));
    QCOMPARE(last.back(), 100);
    QCOMPARE(last.front(), 101 - fit);
    // Each line ends in a line break, so the breaks count the lines and show that none is cut off.
    QCOMPARE(HistT().count('\n'), fit);
    auto* histT = Find<RichTextView>("HistT");
    histT->setFocus();
    QTest::keyClick(histT, Qt::Key_PageUp);
    QCOMPARE(WholeLines().back(), 101 - fit);
    QVERIFY(HistT().startsWith(QString("line %1\n").arg(102 - 2 * fit)));
    QTest::keyClick(histT, Qt::Key_Up);
    QVERIFY(HistT().startsWith(QString("line %1\n").arg(101 - 2 * fit)));
    QTest::keyClick(histT, Qt::Key_Home);
    QVERIFY(HistT().startsWith("line 1\n"));
    QTest::keyClick(histT, Qt::Key_PageDown);
    QVERIFY(HistT().startsWith(QString("line %1\n").arg(fit)));
    // Every key stays in the window: none goes on to its page.
    KeySpy spy;
    // Qt passes a key press that a widget ignores on to its parent, so the spy sits on the parent.
    // It counts only the keys sent from here on.
    histT->parentWidget()->installEventFilter(&spy);
    QTest::keyClick(histT, Qt::Key_End);
    QCOMPARE(WholeLines().front(), 101 - fit);
    QTest::keyClick(histT, Qt::Key_A);
    QCOMPARE(spy.keys, 0);

    const QPointF at(10, 10);
    QWheelEvent up(at, histT->viewport()->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(histT->viewport(), &up);
    const QString wheeled = QString("line %1\n").arg(98 - fit);
    QVERIFY(HistT().startsWith(wheeled));

    // New text leaves the page alone while it is shown.
    form_->client().history().Append("late\r\n");
    QVERIFY(HistT().startsWith(wheeled));
    // Coming back to the tab shows the end of the history, with the line added while the page was
    // in view and the one added while it was not.
    ClickTab("SSTab2", 0);
    form_->client().history().Append("later\r\n");
    ClickTab("SSTab2", 1);
    QVERIFY(HistT().endsWith("late\nlater\n"));
  }

  void pagingWrappedLinesShowsEveryLineWholeOnce() {
    // Drops the 100 lines from init, so that the history begins with w1.
    form_->client().history().historyBuffer = HistoryBuffer();
    std::string lines;
    for (int i = 1; i <= 80; ++i) {
      lines += "w" + std::to_string(i) + " " + std::string(static_cast<std::size_t>(i * 37 % 230), 'x') + "\r\n";
    }
    form_->client().history().Append(lines);
    ClickTab("SSTab2", 1);
    auto* histT = Find<RichTextView>("HistT");
    histT->setFocus();
    QTest::keyClick(histT, Qt::Key_Home);
    // Down: each page begins with the last whole line of the one before, and ends with line 80.
    std::vector<int> page = WholeLines();
    QCOMPARE(page.front(), 1);
    while (page.back() < 80) {
      QTest::keyClick(histT, Qt::Key_PageDown);
      const std::vector<int> next = WholeLines();
      // Starting with the last whole line of the page before means that no line is skipped. Each
      // page must also reach further than the last, so a view that stops moving fails the test
      // instead of looping for ever.
      QVERIFY2(!next.empty() && next.front() == page.back() && next.back() > page.back(),
               qPrintable(QString("after %1: %2..%3").arg(page.back()).arg(next.front()).arg(next.back())));
      page = next;
    }
    // Up: each page ends with the first whole line of the one before, back to line 1.
    while (page.front() > 1) {
      QTest::keyClick(histT, Qt::Key_PageUp);
      const std::vector<int> next = WholeLines();
      QVERIFY2(!next.empty() && next.back() == page.front() && next.front() < page.front(),
               qPrintable(QString("before %1: %2..%3").arg(page.front()).arg(next.front()).arg(next.back())));
      page = next;
    }
  }

  void seekBringsTheFoundLineForwardAndSaysWhenThereIsNone() {
    Find<QTabWidget>("SSTab1")->setCurrentIndex(6);
    // Makes sure that index 6, which the tests rely on, is still the Tools tab.
    QCOMPARE(Find<QTabWidget>("SSTab1")->tabText(6), QString("Tools"));
    auto* tseek = Find<QLineEdit>("Tseek");
    // The history has the word in small letters, so this also checks that case does not matter.
    // The selection further down is the text as the history has it.
    QTest::keyClicks(tseek, "DRAGON");
    QTest::keyClick(tseek, Qt::Key_Return);
    QCOMPARE(Find<QTabWidget>("SSTab1")->currentIndex(), 0);
    QCOMPARE(Find<QTabWidget>("SSTab2")->currentIndex(), 1);
    QVERIFY(HistT().startsWith("line 40 dragon\n"));
    QCOMPARE(Find<RichTextView>("HistT")->textCursor().selectedText(), QString("dragon"));

    tseek->setText("griffin");
    Find<QPushButton>("BSeek")->click();
    QCOMPARE(Find<QLabel>("Label8")->text(), QString("Not found"));
    // Part of a word is enough to match, and the filter then shows the whole line.
    tseek->setText("drag");
    Find<QPushButton>("BFilter")->click();
    auto* view = Find<RichTextView>("HistView");
    view->Flush();
    QCOMPARE(view->toPlainText(), QString("line 40 dragon\n"));
  }

  // On a site of UTF-8 the history holds UTF-8, and so must the text that Seek and Filter look for.
  void seekAndFilterLookForTheTextAsTheSiteSpeaksIt() {
    // The window reads these files when it starts, so the old one is closed first and a new one is
    // opened on the same directory.
    form_.reset();
    const std::filesystem::path home = (home_->path() + "/home").toStdString();
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    std::ofstream(home / "CONN.VOR", std::ios::binary)
        << "SITE=Cafe\r\nSSNA=cafe\r\nSDNS=127.0.0.1\r\nSDNA=\r\nSDP_=" << server.serverPort()
        << "\r\nSAP_=24\r\nSTRI=\r\nSDSC=\r\n\r\n\r\n#\r\n";
    // The section name is the SSNA value of the site above, which ties the encoding to that site.
    std::ofstream(home / "site-options.txt", std::ios::binary) << "[cafe]\r\nencoding=utf-8\r\n";
    ClientOptions options;
    options.programDir = home;
    form_ = std::make_unique<MainForm>(options);
    form_->show();
    Find<QPushButton>("CMD_CONNECT")->click();
    // The rest of the test means something only if the client now treats typed text as UTF-8.
    QVERIFY(form_->client().TypedTextIsUtf8());
    form_->client().history().Append("a plain line\r\na cr\xC3\xA8me pie\r\nanother line\r\n");

    auto* tseek = Find<QLineEdit>("Tseek");
    // In UTF-8 the accented letter is the two bytes C3 A8. Looked for as the single Latin-1 byte
    // E8, it would not be found. Only the plain letters differ in case from the history.
    tseek->setText(QString::fromUtf8("CR\xC3\xA8ME"));
    Find<QPushButton>("BSeek")->click();
    QVERIFY(Find<QLabel>("Label8")->text() != QString("Not found"));
    QVERIFY(HistT().startsWith(QString::fromUtf8("a cr\xC3\xA8me pie\n")));
    Find<QPushButton>("BFilter")->click();
    auto* view = Find<RichTextView>("HistView");
    view->Flush();
    QCOMPARE(view->toPlainText(), QString::fromUtf8("a cr\xC3\xA8me pie\n"));
  }

  void refreshListsTheLogsAndADoubleClickLoadsOne() {
    const std::string log = "from the old day\r\n";
    // Written while the window is open, so the list has to be refreshed to show it.
    std::ofstream((home_->path() + "/home/logs/H.20260101.txt").toStdString(), std::ios::binary) << log;
    Find<QTabWidget>("SSTab1")->setCurrentIndex(6);
    Find<QPushButton>("brefresh")->click();
    auto* dlist = Find<QListWidget>("DList");
    QCOMPARE(dlist->count(), 1);
    QCOMPARE(dlist->item(0)->text(), QString("H.20260101.txt"));
    // The first press of a double-click selects the entry.
    const QPoint item = dlist->visualItemRect(dlist->item(0)).center();
    QTest::mouseClick(dlist->viewport(), Qt::LeftButton, {}, item);
    QTest::mouseDClick(dlist->viewport(), Qt::LeftButton, {}, item);
    QVERIFY(form_->client().history().historyBuffer.ends_with(log));
    QCOMPARE(Find<QLabel>("Label8")->text(), QString("Loading (100%)"));
    // Asks for the view's own state, since isVisible would also be false when a parent of the view
    // is not shown.
    QVERIFY(!Find<RichTextView>("HistView")->isHidden());
    // The loaded day's first page is in view.
    QCOMPARE(Find<QTabWidget>("SSTab1")->currentIndex(), 0);
    QCOMPARE(Find<QTabWidget>("SSTab2")->currentIndex(), 1);
    QVERIFY(HistT().startsWith("from the old day\n"));

    // Enter in the list loads the entry as a double-click does.
    Find<QTabWidget>("SSTab1")->setCurrentIndex(6);
    dlist->setFocus();
    // The entry is still the current one from the double-click, so Enter needs no new selection.
    QTest::keyClick(dlist, Qt::Key_Return);
    QCOMPARE(Find<QTabWidget>("SSTab2")->currentIndex(), 1);
    // Loading adds to the history instead of replacing it, so after the second load the text
    // stands there twice.
    QVERIFY(form_->client().history().historyBuffer.ends_with(log + log));
  }
};

}  // namespace bw

QTEST_MAIN(bw::HistoryPageTest)
#include "history_page_test.moc"
