// The status panel in the real main window, fed by a server on 127.0.0.1 through the real
// socket and Client, so the whole road from received bytes to widgets is covered.
#include <QAccessible>
#include <QEnterEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "shell/qt/main_form.h"
#include "shell/qt/twips.h"
#include "window_text.h"

namespace bw {
namespace {

constexpr int kWaitMs = 5000;

QByteArray Bytes(const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); }
QColor Background(const QWidget* w) { return w->palette().color(QPalette::Window); }
QColor Ink(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

// Fields of the closed blocks in `bytes`, and the block still open at its end.
std::pair<int, QByteArray> Interpretable(const QByteArray& bytes) {
  int fields = 0;
  qsizetype pos = 0;
  while (true) {
    const qsizetype open = bytes.indexOf('\x18', pos);
    if (open < 0) return {fields, {}};
    const qsizetype close = bytes.indexOf('\x1A', open);
    if (close < 0) return {fields, bytes.mid(open)};
    fields += static_cast<int>(bytes.mid(open, close - open).count('\x19'));
    pos = close + 1;
  }
}

}  // namespace

class StatusPanelTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> home_;
  std::unique_ptr<MainForm> form_;
  std::unique_ptr<QTcpServer> server_;
  QTcpSocket* peer_ = nullptr;

  template <typename T>
  T* Find(const QString& name) {
    T* widget = form_->findChild<T*>(name);
    if (widget == nullptr) qFatal("no widget %s", qPrintable(name));
    return widget;
  }
  QString TextOf(const QString& name) { return Find<QLabel>(name)->text(); }
  // What a screen reader reads as the control's name.
  QString Spoken(const QString& name) {
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Find<QWidget>(name));
    return a != nullptr ? a->text(QAccessible::Name) : QString("(none)");
  }
  Client& client() { return form_->client(); }
  int Px(int twips) { return TwipsToPixels(form_.get(), twips); }
  int Interpreted() {
    return static_cast<int>(Bytes(testing::Shown(client().window(kDebugWindow))).count("Interpreting "));
  }
  void Connect() {
    server_ = std::make_unique<QTcpServer>();
    QVERIFY(server_->listen(QHostAddress::LocalHost, 0));
    Find<QLineEdit>("Site")->clear();
    QTest::keyClicks(Find<QLineEdit>("Site"), "127.0.0.1");
    Find<QLineEdit>("PPort")->clear();
    QTest::keyClicks(Find<QLineEdit>("PPort"), QString::number(server_->serverPort()));
    Find<QPushButton>("CMD_CONNECT")->click();
    QVERIFY(server_->waitForNewConnection(kWaitMs));
    peer_ = server_->nextPendingConnection();
    QVERIFY(QTest::qWaitFor([&] { return client().log().IsOpen(); }, kWaitMs));
  }
  // Sends `bytes` and waits until the client has taken all of them: every field of a closed
  // block interpreted, an open block held.
  void Send(const QByteArray& bytes, const QByteArray& sentBefore) {
    const auto [fields, held] = Interpretable(sentBefore + bytes);
    const int before = Interpreted();
    const int expected = Interpretable(sentBefore).first;
    peer_->write(bytes);
    peer_->flush();
    QVERIFY2(QTest::qWaitFor([&] { return Interpreted() - before == fields - expected &&
                                          Bytes(client().pipeline().pendingStatus()) == held; }, kWaitMs),
             qPrintable(QString("interpreted %1 of %2").arg(Interpreted() - before).arg(fields - expected)));
  }
  // Every label that shows something and every gauge that has a length, in one listing.
  QStringList Panel() {
    QStringList shown;
    for (const char* kind : {"Info1_%1", "Info2_%1", "XInfo_%1"}) {
      for (int k = 0; k < 57; ++k) {
        auto* label = form_->findChild<QLabel*>(QString(kind).arg(k));
        if (label != nullptr && !label->text().isEmpty())
          shown << label->objectName() + "=" + label->text() + " " + Ink(label).name();
      }
    }
    for (int g = 0; g < 11; ++g) {
      auto* gauge = Find<QWidget>(QString("ShapeParam_%1").arg(g));
      if (gauge->width() > 0) shown << gauge->objectName() + "=" + QString::number(gauge->width()) + " " + Background(gauge).name();
    }
    return shown;
  }

 private slots:
  void init() {
    home_ = std::make_unique<QTemporaryDir>();
    ClientOptions options;
    options.programDir = (home_->path() + "/home").toStdString();
    form_ = std::make_unique<MainForm>(options);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
    Find<QPushButton>("DebugInfo")->click();
  }
  void cleanup() {
    form_.reset();
    server_.reset();
    home_.reset();
  }

  void startsEmptyOnTheLifeTab() {
    QCOMPARE(Panel(), QStringList{});
    auto* tabs = Find<QTabWidget>("InfoTabs");
    QCOMPARE(tabs->tabText(tabs->currentIndex()), QString("Life"));
    QCOMPARE(tabs->count(), 4);
    QVERIFY(Find<QFrame>("FRM_DBG")->isHidden());
    QVERIFY(!Find<QFrame>("Frame3")->isHidden());
    for (int k : {20, 21, 25}) QVERIFY(Find<QLabel>(QString("Info1_%1").arg(k))->isHidden());
    QCOMPARE(Background(Find<QLabel>("Info1_8")), QColor(128, 128, 128));
    auto* timer3 = Find<QTimer>("Timer3");
    QVERIFY(timer3->isActive());
    QCOMPARE(timer3->interval(), 500);
  }

  // One block through the socket and Client: labels, gauge, words, highlight and its end.
  void statusBlockDrivesThePanel() {
    Connect();
    Send("Hello\r\n\x18" "1,7,100\x19" "1,8,250\x19" "1,48,24\x19" "2,2,Aldric\x19" "1,28,2\x19" "1,29,2\x19" "1,52,11\x19\x1A", {});
    auto* hp = Find<QLabel>("Info1_8");
    QVERIFY(QTest::qWaitFor([&] { return hp->text() == "250"; }, kWaitMs));
    QCOMPARE(Background(hp), QColor(192, 192, 192));
    // 250 of 100 is 1500 twips, cut at the frame's edge 1215 twips from the gauge's left.
    auto* gauge0 = Find<QWidget>("ShapeParam_0");
    QCOMPARE(gauge0->width(), Px(1215));
    QCOMPARE(Background(gauge0), QColor(0, 0, 255));
    QCOMPARE(Find<QWidget>("ShapeParam_6")->width(), Px(144));
    QCOMPARE(TextOf("Info2_2"), QString("Aldric"));
    QCOMPARE(TextOf("XInfo_2"), QString("Evil"));
    QCOMPARE(Ink(Find<QLabel>("XInfo_2")), QColor(255, 0, 0));
    QCOMPARE(TextOf("XInfo_5"), QString("Standing"));
    QCOMPARE(MainTextAfter(), QByteArray("Hello\r\n"));

    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(hp, &enter);
    QCOMPARE(TextOf("Label9"), QString("8=250"));

    QVERIFY(QTest::qWaitFor([&] { return Background(hp) == QColor(128, 128, 128); }, 1000));
    QCOMPARE(hp->text(), QString("250"));
    // The same value again changes nothing and highlights nothing.
    Send("\x18" "1,8,250\x19" "1,7,200\x19\x1A", {});
    QVERIFY(QTest::qWaitFor([&] { return Background(Find<QLabel>("Info1_7")) == QColor(192, 192, 192); }, kWaitMs));
    QCOMPARE(Background(hp), QColor(128, 128, 128));
    // A new maximum redraws its gauge at once: 250 of 200.
    QCOMPARE(gauge0->width(), Px(750));
    QCOMPARE(Background(gauge0), QColor(0, 0, 255));
    Send("\x18" "1,7,1000\x19\x1A", {});
    QVERIFY(QTest::qWaitFor([&] { return gauge0->width() == Px(150); }, kWaitMs));
    QCOMPARE(Background(gauge0), QColor(192, 192, 0));
  }

  // Fields of one turn of the event loop reach the widgets together, once, after it.
  void changesShowOncePerTurn() {
    auto* hp = Find<QLabel>("Info1_8");
    for (const char* field : {"1,7,100", "1,8,10", "1,8,20", "1,8,50"}) client().status().InterpretStatusField(field);
    QCOMPARE(hp->text(), QString());
    QCOMPARE(Find<QWidget>("ShapeParam_0")->width(), 0);
    QCoreApplication::processEvents();
    QCOMPARE(hp->text(), QString("50"));
    QCOMPARE(Find<QWidget>("ShapeParam_0")->width(), Px(300));
  }

  // A screen reader gets every value with its name and every gauge as its numbers.
  void screenReadersGetEveryValueWithItsName() {
    for (const char* field : {"1,7,100", "1,8,44", "1,48,24", "1,0,18", "1,23,7", "1,28,2", "1,24,20", "1,25,3",
                              "2,2,Aldric the Bold", "2,0,You are standing."}) {
      client().status().InterpretStatusField(field);
    }
    QCoreApplication::processEvents();
    const std::pair<const char*, const char*> rows[] = {
        {"Info1_8", "Hp current 44"},   {"Info1_7", "Hp maximum 100"}, {"Info1_0", "Str 18"},
        {"Info1_23", "Slot 23 value 7"}, {"Info1_17", "Gold"},         {"XInfo_2", "Alignment Evil"},
        {"XInfo_0", "Age 20Y 3M"},      {"Info2_2", "Status box line 1 Aldric the Bold"},
        {"Info2_0", "Life text 1 You are standing."}, {"ShapeParam_0", "Hp 44 of 100"},
        {"ShapeParam_6", "Hun 24 of 100"}, {"ShapeParam_1", "Pow"},
    };
    for (const auto& [control, name] : rows) QCOMPARE(Spoken(control), QString(name));
    QAccessibleInterface* gauge = QAccessible::queryAccessibleInterface(Find<QWidget>("ShapeParam_0"));
    QCOMPARE(gauge->role(), QAccessible::ProgressBar);
    QVERIFY(gauge->valueInterface() != nullptr);
    QCOMPARE(gauge->valueInterface()->currentValue().toInt(), 44);
    QCOMPARE(gauge->valueInterface()->maximumValue().toInt(), 100);
  }

  // A changed value is announced as a changed label is; what stayed is not. Events flow only
  // while a screen reader's bridge is up: on a display with AT-SPI (this test's "_on_display"
  // run), not offscreen.
  void aChangedValueIsAnnounced() {
    QAccessible::setActive(true);
    if (!QAccessible::isActive()) QSKIP("no accessibility bridge on this platform");
    for (const char* field : {"1,7,100", "1,8,44"}) client().status().InterpretStatusField(field);
    QCoreApplication::processEvents();
    static QList<QPair<QObject*, QAccessible::Event>>* events = nullptr;
    QList<QPair<QObject*, QAccessible::Event>> seen;
    events = &seen;
    const auto previous = QAccessible::installUpdateHandler([](QAccessibleEvent* e) {
      if (events != nullptr) events->append({e->object(), e->type()});
    });
    client().status().InterpretStatusField("1,8,43");
    QCoreApplication::processEvents();
    QAccessible::installUpdateHandler(previous);
    events = nullptr;
    QCOMPARE(Spoken("Info1_8"), QString("Hp current 43"));
    QCOMPARE(Spoken("ShapeParam_0"), QString("Hp 43 of 100"));
    QVERIFY(seen.contains({Find<QWidget>("Info1_8"), QAccessible::NameChanged}));
    QVERIFY(seen.contains({Find<QWidget>("ShapeParam_0"), QAccessible::ValueChanged}));
    QVERIFY(!seen.contains({Find<QWidget>("Info1_7"), QAccessible::NameChanged}));
  }

  // A burst cut into two receipts at many places ends with the panel as if it came whole.
  void burstSplitAcrossReceipts_data() {
    QTest::addColumn<QByteArray>("cutAfter");  // the first receipt ends after this text
    QTest::newRow("whole") << QByteArray();
    QTest::newRow("after the opening byte") << QByteArray("here.\r\n\x18");
    QTest::newRow("inside a value") << QByteArray("1,8,5");
    QTest::newRow("inside the code") << QByteArray("\x19" "2");
    QTest::newRow("before a field's end") << QByteArray("1,52,11");
    QTest::newRow("before the closing byte") << QByteArray("1,52,11\x19");
    QTest::newRow("between two blocks") << QByteArray("\x1A");
    QTest::newRow("inside the second block's text") << QByteArray("You are st");
  }
  void burstSplitAcrossReceipts() {
    QFETCH(QByteArray, cutAfter);
    const QByteArray burst("You are here.\r\n\x18" "1,7,100\x19" "1,8,50\x19" "2,2,Aldric\x19" "1,52,11\x19\x1A"
                           "<50hp>\r\n\x18" "1,48,75\x19" "1,28,1\x19" "1,29,1\x19" "2,0,You are standing.\x19\x1A"
                           "done\r\n");
    const qsizetype cut = cutAfter.isEmpty() ? 0 : burst.indexOf(cutAfter) + cutAfter.size();
    QVERIFY(cut >= 0);
    Connect();
    if (cut > 0) Send(burst.left(cut), {});
    Send(burst.mid(cut), burst.left(cut));
    QVERIFY(QTest::qWaitFor([&] { return TextOf("Info2_0") == "You are standing."; }, kWaitMs));

    const QStringList expected = {
        "Info1_7=100 #ffff80",
        "Info1_8=50 #ffc080",
        "Info1_28=1 #000000",
        "Info1_29=1 #000000",
        "Info1_48=75 #ffffc0",
        "Info1_52=11 #000000",
        "Info2_0=You are standing. #ffffc0",
        "Info2_2=Aldric #ffffff",
        "XInfo_2=Neutral #ffff00",
        "XInfo_5=Standing #ffffc0",
        QString("ShapeParam_0=%1 #00c000").arg(Px(300)),
        QString("ShapeParam_6=%1 #c00000").arg(Px(450)),
    };
    QCOMPARE(Panel(), expected);
    QCOMPARE(MainTextAfter(), QByteArray("You are here.\r\n<50hp>\r\ndone\r\n"));
  }

 private:
  QByteArray MainTextAfter() { return Bytes(testing::GameShown(client().window(kMainWindow))); }
};

}  // namespace bw

QTEST_MAIN(bw::StatusPanelTest)
#include "status_panel_test.moc"
