// Loading a long day log in the running client: the real main window (offscreen or on a
// display) lists a log of the given size and loads it by a double-click on its entry. Prints
// the load's time and the longest gap between two ticks of a 1 ms timer during it, which is
// the longest the window went without handling its events.
//
// With HELD_MEGABYTES, the history already holds that much session text before the load.
//
//   QT_QPA_PLATFORM=offscreen history_load_client [MEGABYTES [HELD_MEGABYTES]]

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "shell/qt/main_form.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 100;
  const long held = argc > 2 ? std::atol(argv[2]) : 0;
  QTemporaryDir home;
  bw::ClientOptions options;
  options.programDir = (home.path() + "/home").toStdString();
  bw::MainForm form(options);
  form.show();

  {
    std::ofstream log((home.path() + "/home/logs/H.20260101.txt").toStdString(), std::ios::binary);
    std::string line;
    const long long size = megabytes * 1024 * 1024;
    for (long long written = 0, i = 0; written < size; ++i) {
      line = "\x1b[1;32mThe goblin " + std::to_string(i) + "\x1b[0m hits you with a rusty dagger.\r\n";
      log << line;
      written += static_cast<long long>(line.size());
    }
  }
  {
    bw::SessionHistory& history = form.client().history();
    while (history.historyBuffer.size() < static_cast<std::size_t>(held) << 20)
      history.Append("Earlier text of this session, line after line.\r\n");
  }
  form.findChild<QPushButton*>("brefresh")->click();
  auto* dlist = form.findChild<QListWidget*>("DList");

  QElapsedTimer clock;
  qint64 last = -1, longest = 0, ticks = 0, began = 0, ended = 0;
  bool started = false;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    const qint64 now = clock.elapsed();
    if (started) {
      if (last >= 0 && now - last > longest) longest = now - last;
      ++ticks;
    }
    last = now;
  });
  QTimer::singleShot(300, [&] {
    clock.start();
    tick.start(1);
    QTimer::singleShot(50, [&] {
      started = true;
      last = clock.elapsed();
      began = last;
      dlist->setCurrentRow(0);
      const QPointF at = dlist->visualItemRect(dlist->item(0)).center();
      QMouseEvent dbl(QEvent::MouseButtonDblClick, at, dlist->viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(dlist->viewport(), &dbl);  // returns when the load has ended
      ended = clock.elapsed();
      app.quit();
    });
  });
  app.exec();
  std::printf("loaded %zu bytes in %.2f s; %lld timer ticks, longest gap between two %lld ms\n",
              form.client().history().historyBuffer.size(), static_cast<double>(ended - began) / 1000.0,
              static_cast<long long>(ticks), static_cast<long long>(longest));
  return 0;
}
