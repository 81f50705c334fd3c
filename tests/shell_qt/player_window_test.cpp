// What a player reaches for in the main window: scrollback that stays put, links, font size,
// typing and pasting into the input line, the preferences dialog and the help window.
#include <QApplication>
#include <QClipboard>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTabWidget>
#include <QTextBrowser>
#include <QtTest>

#include "shell/qt/help_window.h"
#include "shell/qt/rich_text_view.h"
#include "shell_qt/form_fixture.h"

namespace bw {

class FakeLinks : public LinkOpener {
 public:
  void OpenLink(const std::string& url) override { opened.push_back(QString::fromStdString(url)); }
  QStringList opened;
};

class PlayerWindowTest : public QObject, public testing::FormFixture {
  Q_OBJECT

  RichTextView* MainView() { return Find<RichTextView>("t"); }
  QString TopLine(RichTextView* view) { return view->cursorForPosition(QPoint(4, 4)).block().text(); }
  void Wheel(QWidget* on, int notches, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWheelEvent wheel(QPointF(20, 20), on->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, mods, Qt::NoScrollPhase, false);
    QApplication::sendEvent(on, &wheel);
  }
  void WriteLines(int from, int count) {
    std::string text;
    for (int i = from; i < from + count; ++i) text += "line " + std::to_string(i) + "\r\n";
    client().WriteWindow(text, kMainWindow);
    MainView()->Flush();
  }
  void OpenWithPreferences(const std::string& content) {
    Open();
    Write("preferences.txt", content);
    Reopen();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
  }
  // Each line of a paste, as the bulk dialog runs them, shows in Custom 1.
  QString Custom1() { return RichTextView::Displayed(client().window(kCustomWindow1).Text()); }

 private slots:
  void cleanup() { Close(); }

  // A hundred thousand lines read back with the wheel while more arrive: the view stays on the
  // line being read, a bar counts what came in below, End follows again.
  void scrolledUpTheViewStaysWhileNewLinesArrive() {
    OpenWithPreferences("main-window-limit=2000000\r\n");
    RichTextView* view = MainView();
    for (int i = 0; i < 100; ++i) WriteLines(i * 1000, 1000);
    QCOMPARE(view->document()->blockCount(), 100001);
    QVERIFY(view->following());
    auto* bar = view->findChild<QLabel*>("newTextBar");
    QVERIFY(bar->isHidden());

    view->verticalScrollBar()->setValue(0);  // the slider dragged to the top
    Wheel(view->viewport(), -3);             // and three notches down
    QVERIFY(!view->following());
    const QString reading = TopLine(view);
    QVERIFY2(reading.startsWith("line ") && reading != "line 0", qPrintable(reading));
    const int value = view->verticalScrollBar()->value();

    WriteLines(100000, 250);
    QTRY_VERIFY(bar->isVisible());
    QCOMPARE(TopLine(view), reading);
    QCOMPARE(view->verticalScrollBar()->value(), value);
    QCOMPARE(bar->text(), QString("250 new lines below"));

    QTest::keyClick(view, Qt::Key_End);
    QVERIFY(view->following());
    QVERIFY(bar->isHidden());
    QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
    WriteLines(100250, 10);
    QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());

    // Typing into the input line follows too; so does scrolling to the bottom by hand.
    Wheel(view->viewport(), 5);
    QVERIFY(!view->following());
    QTest::keyClicks(Find<QLineEdit>("Text1"), "l");
    QVERIFY(view->following());
    Wheel(view->viewport(), 5);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QVERIFY(view->following());
  }

  // A write larger than one turn inserts goes in over the next turns, whole and in order.
  void aLargeWriteIsShownWholeOverSeveralTurns() {
    OpenWithPreferences("main-window-limit=2000000\r\n");
    std::string text;
    for (int i = 0; i < 90000; ++i) text += "line " + std::to_string(i) + " \x1b[1;3" + std::to_string(i % 7 + 1) + "mof the flood\x1b[0m\r\n";
    client().WriteWindow(text, kMainWindow);
    RichTextView* view = MainView();
    const QString wanted = RichTextView::Displayed(client().window(kMainWindow).Text());
    QVERIFY(wanted.size() > 1'000'000);
    QTRY_COMPARE(view->document()->characterCount() - 1, wanted.size());
    QCOMPARE(view->toPlainText(), wanted);
    QVERIFY(view->following());
    QCOMPARE(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
  }

  // Cutting the window's oldest text while the player reads leaves the same line in view.
  void aCutAboveTheLineBeingReadLeavesItInView() {
    OpenWithPreferences("main-window-limit=20000\r\n");
    RichTextView* view = MainView();
    WriteLines(0, 1500);  // about 17000 characters
    Wheel(view->viewport(), 20);
    const QString reading = TopLine(view);
    WriteLines(1500, 1000);  // over the limit: the oldest lines go
    QVERIFY(!client().window(kMainWindow).Text().starts_with(U"line 0\r\n"));
    QCOMPARE(TopLine(view), reading);
    QVERIFY(!view->following());
  }

  void aClickOnAnAddressOpensItAndNothingElseDoes() {
    Open();
    FakeLinks links;
    form().SetLinkOpener(&links);
    RichTextView* view = MainView();
    client().WriteWindow("\x1b[1;32mthe map: https://example.org/map?z=2. enjoy\r\nplain text\r\n", kMainWindow);
    view->Flush();
    const auto pointAt = [view](int position) {
      QTextCursor cursor(view->document());
      cursor.setPosition(position);
      return view->cursorRect(cursor).center() + QPoint(2, 0);
    };
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pointAt(3));     // "map" before the link
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pointAt(50));    // the second line
    QVERIFY(links.opened.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pointAt(15));
    QCOMPARE(links.opened, QStringList{"https://example.org/map?z=2"});
    // The link keeps the colour it was written in.
    QTextCursor inLink(view->document());
    inLink.setPosition(16);
    QCOMPARE(inLink.charFormat().foreground().color(), QColor(127, 255, 127));
    QVERIFY(inLink.charFormat().fontUnderline());
  }

  // An address that arrives in two pieces is one link.
  void anAddressSplitBetweenTwoReceiptsIsOneLink() {
    Open();
    FakeLinks links;
    form().SetLinkOpener(&links);
    RichTextView* view = MainView();
    client().WriteWindow("go to http://exa", kMainWindow);
    view->Flush();
    client().WriteWindow("mple.org/a now\r\n", kMainWindow);
    view->Flush();
    QCOMPARE(view->anchorAt(view->cursorRect(QTextCursor([&] {
      QTextCursor c(view->document());
      c.setPosition(8);
      return c;
    }())).center()), QString("http://example.org/a"));
  }

  void fontSizeFollowsTheWheelTheKeysAndThePreference() {
    OpenWithPreferences("font-points=14\r\n");
    RichTextView* view = MainView();
    auto* debug = Find<RichTextView>("DBGWindow");
    QCOMPARE(view->font().pointSizeF(), 14.0);
    Wheel(view->viewport(), 2, Qt::ControlModifier);  // one step a turn, whatever the notches
    QCOMPARE(view->font().pointSizeF(), 15.0);
    QCOMPARE(debug->font().pointSizeF(), 15.0);
    Wheel(Find<RichTextView>("HistT")->viewport(), 1, Qt::ControlModifier);  // the pager's window too
    QCOMPARE(view->font().pointSizeF(), 16.0);
    Wheel(view->viewport(), -1, Qt::ControlModifier);
    QTest::keyClick(Find<QLineEdit>("Text1"), Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(Find<QLineEdit>("Text1"), Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(view->font().pointSizeF(), 13.0);
    QTest::keyClick(Find<QLineEdit>("Text1"), Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(view->font().pointSizeF(), 14.0);
    QVERIFY(!std::filesystem::exists(home() / "preferences.txt.new"));
  }

  // A larger font wraps long lines anew: the scroll range must count them as they wrap now, or
  // the newest lines lie below its end, out of reach until the window is resized.
  void aLargerFontKeepsTheNewestLineInView() {
    Open();
    RichTextView* view = MainView();
    // Lines that wrap once the letters are larger, then short ones at the end.
    std::string text;
    for (int i = 0; i < 25; ++i) text += std::string(100, 'a' + i % 26) + "\r\n";
    client().WriteWindow(text, kMainWindow);
    WriteLines(0, 10);
    QVERIFY(view->following());
    auto newestInView = [&](const QString& wanted) {
      QTextCursor end(view->document());
      end.movePosition(QTextCursor::End);
      end.movePosition(QTextCursor::PreviousBlock);
      return end.block().text() == wanted && view->cursorRect(end).bottom() <= view->viewport()->height();
    };
    QTRY_VERIFY(newestInView("line 9"));
    for (int i = 0; i < 6; ++i) QTest::keyClick(Find<QLineEdit>("Text1"), Qt::Key_Plus, Qt::ControlModifier);
    QTRY_VERIFY(newestInView("line 9"));
    WriteLines(10, 3);
    QTRY_VERIFY(newestInView("line 12"));
    // Scrolled away and back by hand, the end is there too.
    view->verticalScrollBar()->setValue(0);
    for (int i = 0; i < 4; ++i) QTest::keyClick(Find<QLineEdit>("Text1"), Qt::Key_Minus, Qt::ControlModifier);
    view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
    QTRY_VERIFY(newestInView("line 12"));
  }

  void keysOfTheOutputWindowsAndTheInputLine() {
    Open();
    RichTextView* view = MainView();
    auto* input = Find<QLineEdit>("Text1");
    WriteLines(0, 300);
    // Typing in an output window goes to the input line.
    view->setFocus();
    QTest::keyClicks(view, "look");
    QCOMPARE(input->text(), QString("look"));
    QVERIFY(input->hasFocus() || QApplication::focusWidget() == input);
    // Page Up and Page Down in the input line scroll the main window.
    const int bottom = view->verticalScrollBar()->value();
    QTest::keyClick(input, Qt::Key_PageUp);
    QVERIFY(view->verticalScrollBar()->value() < bottom);
    QTRY_VERIFY(!view->following());
    QTest::keyClick(input, Qt::Key_PageDown);
    QCOMPARE(view->verticalScrollBar()->value(), bottom);
    QCOMPARE(input->text(), QString("look"));
    // Hints on the connection boxes.
    for (const char* name : {"Site", "PPort", "SPort"}) {
      QVERIFY(!Find<QLineEdit>(name)->placeholderText().isEmpty());
      QVERIFY(!Find<QLineEdit>(name)->toolTip().isEmpty());
    }
  }

  // Several pasted lines run one by one, the typed start of the line with the first; more
  // than ten are sent only when the player agrees.
  void pastingSeveralLinesRunsEachOfThem() {
    Open();
    auto* input = Find<QLineEdit>("Text1");
    input->setFocus();
    QTest::keyClicks(input, "#ECHO 2 ");
    QGuiApplication::clipboard()->setText("one\n#ECHO 2 two\r\n");
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(Custom1(), QString("ONE\nTWO\n"));
    QCOMPARE(input->text(), QString());

    QString many;
    for (int i = 0; i < 11; ++i) many += QString("#ECHO 2 n%1\n").arg(i);
    QGuiApplication::clipboard()->setText(many);
    QString asked;
    testing::WhenModalOpens([&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      asked = box->text();
      box->button(QMessageBox::No)->click();
    });
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(asked.contains("11 lines"));
    QCOMPARE(Custom1(), QString("ONE\nTWO\n"));
    testing::WhenModalOpens([](QWidget* modal) { qobject_cast<QMessageBox*>(modal)->button(QMessageBox::Yes)->click(); });
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    QVERIFY(Custom1().endsWith("N9\nN10\n"));

    // One line is an ordinary paste.
    QGuiApplication::clipboard()->setText("north");
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(input->text(), QString("north"));
  }

  void preferencesAreWrittenOnlyOnSave() {
    Open();
    const auto file = home() / "preferences.txt";
    testing::WhenModalOpens([](QWidget* dialog) {
      dialog->findChild<QSpinBox*>("PrefMainWindowLimit")->setValue(50000);
      dialog->findChild<QPushButton*>("PrefCancel")->click();
    });
    QTest::keyClick(&form(), Qt::Key_Comma, Qt::ControlModifier);
    QVERIFY(!std::filesystem::exists(file));
    QCOMPARE(client().preferences(), Preferences{});

    QString problem;
    testing::WhenModalOpens([&](QWidget* dialog) {
      dialog->findChild<QSpinBox*>("PrefMainWindowLimit")->setValue(50000);
      dialog->findChild<QDoubleSpinBox*>("PrefFontPoints")->setValue(12);
      dialog->findChild<QLineEdit*>("PrefEchoColour")->setText("teal");
      dialog->findChild<QPushButton*>("PrefSave")->click();
      problem = dialog->findChild<QLabel*>("PrefProblem")->text();  // refused: still open
      dialog->findChild<QLineEdit*>("PrefEchoColour")->setText("#00c0c0");
      dialog->findChild<QPushButton*>("PrefSave")->click();
    });
    Find<QPushButton>("CMD_Preferences")->click();
    QVERIFY(problem.contains("teal"));
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    QCOMPARE(QString::fromStdString(content.str()),
             QString("main-window-limit=50000\r\necho-colour=#00C0C0\r\nfont-points=12\r\n"));
    QCOMPARE(client().preferences().mainWindowLimit, 50000u);
    QCOMPARE(MainView()->font().pointSizeF(), 12.0);
  }

  void f1OpensTheGuideWithItsContentsAndAFindBox() {
    Open();
    QTest::keyClick(&form(), Qt::Key_F1);
    auto* help = qobject_cast<HelpWindow*>(QApplication::activeWindow());
    QTRY_VERIFY((help = [] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* h = qobject_cast<HelpWindow*>(w); h != nullptr && h->isVisible()) return h;
      }
      return static_cast<HelpWindow*>(nullptr);
    }()) != nullptr);
    QCOMPARE(help->windowTitle(), QString("Brackwater Help"));
    auto* contents = help->findChild<QListWidget*>("HelpContents");
    QVERIFY(!contents->findItems("Macros", Qt::MatchEndsWith).isEmpty());
    auto* text = help->findChild<QTextBrowser*>("HelpText");
    QVERIFY(!text->toPlainText().contains("For editors of this page"));

    auto* find = help->findChild<QLineEdit*>("HelpFind");
    QTest::keyClicks(find, "override folder");
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(text->textCursor().selectedText().toLower(), QString("override folder"));
    QVERIFY(help->findChild<QLabel*>("HelpFindResult")->text().isEmpty());
    QVERIFY(!help->Find("no such words in any guide"));
    QVERIFY(help->findChild<QLabel*>("HelpFindResult")->text().contains("not in the help"));

    // A heading of the list brings it into view; a link to one does too.
    const auto items = contents->findItems("Triggers", Qt::MatchEndsWith);
    QVERIFY(!items.isEmpty());
    contents->setCurrentItem(items.front());
    emit contents->itemActivated(items.front());
    QCOMPARE(text->textCursor().block().text().trimmed(), QString("Triggers"));
    QVERIFY(help->GoToHeading("the-command-line"));
    QCOMPARE(text->textCursor().block().text().trimmed(), QString("The command line"));

    // The System tab's buttons stand in the switches' row wherever the window puts it.
    help->close();
    form().resize(form().width() + 200, form().height() + 150);
    Find<QTabWidget>("SSTab1")->setCurrentIndex(1);
    QTRY_COMPARE(Find<QPushButton>("CMD_Help")->y(), Find<QPushButton>("CMD_About")->y());
    QCOMPARE(Find<QPushButton>("CMD_Preferences")->y(), Find<QPushButton>("CMD_About")->y());
    QTest::mouseClick(Find<QPushButton>("CMD_Help"), Qt::LeftButton);
    QTRY_VERIFY(help->isVisible());
    // Hiding the main window hides its help too; showing it brings the help back.
    form().HideMainWindow();
    QVERIFY(help->isHidden());
    form().ShowMainWindow();
    QTRY_VERIFY(help->isVisible());
  }
};

}  // namespace bw

QTEST_MAIN(bw::PlayerWindowTest)
#include "player_window_test.moc"
