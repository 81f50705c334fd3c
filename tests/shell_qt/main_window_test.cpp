// The main window as a whole: its switches, its focus, and how it follows its size.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include "shell/layout_rules.h"
#include "shell/qt/twips.h"
#include "shell_qt/form_fixture.h"

namespace bw {

class MainWindowTest : public QObject, public testing::FormFixture {
  Q_OBJECT

  template <typename T>
  T* Find(const char* name) {
    T* widget = form().findChild<T*>(name);
    if (widget == nullptr) qFatal("no widget %s", name);
    return widget;
  }
  int Px(int twips) { return TwipsToPixels(&form(), twips); }

 private slots:
  void init() { Open(); }
  void cleanup() { Close(); }

  void doubleClickOnTheHotSpotSwitchesTheDebugFrame() {
    auto* frame = Find<QWidget>("FRM_DBG");
    auto* hotSpot = Find<QLabel>("Label11");
    QVERIFY(frame->isHidden());
    QTest::mouseDClick(hotSpot, Qt::LeftButton);
    QVERIFY(!frame->isHidden());
    QTest::mouseDClick(hotSpot, Qt::LeftButton);
    QVERIFY(frame->isHidden());
  }

  // The hot spot is wider than the gap and reaches over both buttons: wherever a button is,
  // the click is the button's; only the gap between them is the hot spot's.
  void clicksOnBulkAndFlagsReachThemEverywhere() {
    auto* bulk = Find<QWidget>("BTN_BULK");
    auto* flags = Find<QWidget>("BTN_Flags");
    auto* hotSpot = Find<QWidget>("Label11");
    QWidget* row = bulk->parentWidget();
    const auto hitAt = [row](QPoint p) {
      QWidget* w = row->childAt(p);
      while (w != nullptr && w->parentWidget() != row) w = w->parentWidget();
      return w;
    };
    for (QWidget* button : {bulk, flags}) {
      const QRect r = button->geometry();
      for (int x = r.left(); x <= r.right(); ++x) {
        for (int y : {r.top(), r.center().y(), r.bottom()}) {
          QVERIFY2(hitAt({x, y}) == button, qPrintable(QString("%1 at %2,%3").arg(button->objectName()).arg(x).arg(y)));
        }
      }
    }
    const QPoint gap((bulk->geometry().right() + flags->geometry().left()) / 2, bulk->geometry().center().y());
    QCOMPARE(hitAt(gap), hotSpot);
    // Above and below the buttons, within the hot spot's own rectangle, is not the gap.
    const int inside = bulk->geometry().right() - 2;
    for (int y : {hotSpot->geometry().top(), hotSpot->geometry().bottom()}) QVERIFY(hitAt({inside, y}) != hotSpot);

    // A real click through the window on the part of "&Flags" the hot spot covers opens it.
    const QPoint covered = flags->mapTo(&form(), QPoint(Px(60), flags->height() / 2));
    QTest::mouseClick(form().windowHandle(), Qt::LeftButton, {}, covered);
    QTRY_VERIFY(form().findChild<QWidget*>("FlagsForm") != nullptr &&
                form().findChild<QWidget*>("FlagsForm")->isVisible());
    // And a double click in the gap still switches the "Dbg" frame.
    auto* frame = Find<QWidget>("FRM_DBG");
    QTest::mouseDClick(form().windowHandle(), Qt::LeftButton, {}, row->mapTo(&form(), gap));
    QTRY_VERIFY(!frame->isHidden());
  }

  void releasingOverTheStatusTabsGivesTheInputLineTheFocus() {
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    auto* input = Find<QLineEdit>("Text1");
    QTRY_VERIFY(input->hasFocus());  // after start-up
    auto* site = Find<QLineEdit>("Site");
    site->setFocus();
    QTRY_VERIFY(site->hasFocus());
    QTabBar* tabs = Find<QTabWidget>("InfoTabs")->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    QTRY_VERIFY(input->hasFocus());
    QCOMPARE(Find<QTabWidget>("InfoTabs")->currentIndex(), 1);
  }

  // One step wider and taller: the right pane and the input row follow the edges, the left
  // column stays where it is.
  void growingTheWindowStretchesTheRightPane() {
    auto* play = Find<QWidget>("PlayGround");
    auto* input = Find<QWidget>("Text1");
    auto* site = Find<QWidget>("Site");
    const QRect playBefore = play->geometry(), inputBefore = input->geometry(), siteBefore = site->geometry();
    QCOMPARE(playBefore.right() + 1, form().width());  // the pane ends at the window's edge
    form().resize(form().width() + Px(1000), form().height() + Px(1000));
    QTRY_COMPARE(play->width(), playBefore.width() + Px(1000));
    QCOMPARE(play->height(), playBefore.height() + Px(1000));
    QCOMPARE(input->y(), inputBefore.y() + Px(1000));
    QCOMPARE(input->width(), inputBefore.width() + Px(1000));
    QCOMPARE(site->geometry(), siteBefore);
    QVERIFY(Find<QWidget>("InfoTabs")->y() > 0);
  }

  // The "Tools" page is laid out only when first shown; its controls still land inside it.
  void controlsOfAPageShownLaterLieInsideIt() {
    form().resize(1200, 800);
    Find<QTabWidget>("SSTab1")->setCurrentIndex(6);
    auto* tools = Find<QWidget>("ToolsTabs");
    auto* seek = Find<QWidget>("Tseek");
    const auto bottomOf = [this](QWidget* w) { return w->mapTo(&form(), QPoint(0, w->height())).y(); };
    QTRY_VERIFY(bottomOf(seek) < bottomOf(tools));
    QVERIFY(seek->isVisible());
  }

  // Shrinking past the minimum stops at it: the status tabs stay below the status box and the
  // connection buttons, and the input row keeps clear of its buttons.
  void theWindowStopsAtASizeWhereNothingOverlaps_data() {
    QTest::addColumn<QSize>("asked");
    QTest::newRow("500 by 400") << QSize(500, 400);
    QTest::newRow("700 by 450") << QSize(700, 450);
    QTest::newRow("wide and low") << QSize(1600, 300);
  }
  void theWindowStopsAtASizeWhereNothingOverlaps() {
    QFETCH(QSize, asked);
    form().resize(asked);
    QTRY_VERIFY(form().width() >= Px(kMinimumClientWidth) && form().height() >= Px(kMinimumClientHeight));
    QCoreApplication::processEvents();
    const auto inForm = [this](const char* name) {
      auto* w = Find<QWidget>(name);
      return QRect(w->mapTo(&form(), QPoint(0, 0)), w->size());
    };
    const QRect tabs = inForm("InfoTabs");
    for (const char* above : {"Frame3", "CMD_CONNECT", "CMD_DISCONNECT"}) {
      QVERIFY2(!tabs.intersects(inForm(above)), above);
    }
    QVERIFY(!inForm("Text1").intersects(inForm("BTN_BULK")));
    QVERIFY(!inForm("BTN_BULK").intersects(inForm("BTN_Flags")));
    QVERIFY(inForm("PlayGround").right() < form().width());
  }

  // A resize that wraps the lines anew keeps the output at its newest line. The main window
  // keeps 3500 characters: lines of 100 fill a wide view once over and wrap in two when narrow.
  void afterAResizeTheOutputShowsItsNewestText() {
    const QSize design = form().size();
    form().resize(design + QSize(800, 0));
    QTRY_COMPARE(form().size(), design + QSize(800, 0));
    for (int i = 0; i < 60; ++i) client().WriteWindow("line " + std::to_string(i) + std::string(90, 'x') + "\r\n", kMainWindow);
    auto* bar = Find<QPlainTextEdit>("t")->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
    for (const QSize size : {design, design + QSize(0, 200), design + QSize(400, 0)}) {
      form().resize(size);
      QTRY_COMPARE(form().size(), size);
      QTest::qWait(50);
      QCOMPARE(bar->value(), bar->maximum());
    }
  }

  void aLargeWindowShowsTheMainOutputAcrossTheRightPane() {
    form().resize(2560, 1440);
    auto* output = Find<QWidget>("t");
    auto* play = Find<QWidget>("PlayGround");
    QTRY_VERIFY(play->width() > 2000);
    QVERIFY(output->width() > play->width() - Px(400));
    QVERIFY(output->height() > 1440 - Px(2400));
  }
};

}  // namespace bw

QTEST_MAIN(bw::MainWindowTest)
#include "main_window_test.moc"
