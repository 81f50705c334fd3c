// The running client under the reference flood: the real main window (offscreen or on a
// display) connects to a flood server on 127.0.0.1 and takes everything it sends.
// Prints the throughput from the Connect click to the closed event, and how well the window
// kept up: the longest gap between two repaints of the main output window and the longest
// gap between two ticks of a 10 ms timer (what a key press would wait at most).
//
//   flood.py serve --port 4000 --mb 50 --seed 1 --conns 1 &
//   QT_QPA_PLATFORM=offscreen flood_client 4000 [BYTES] [--debug] [--limit=CHARS] [--compress]
//                                          [--triggers=K --phrases=FILE]
//
// With --debug the "&Debug" switch is on for the whole flood (see trace_flood.py). With
// --limit the main window keeps that many characters (the preference main-window-limit; the
// largest, 2000000, shows whether appending costs the same however full the window is). With
// --compress the client connects to a saved site that allows compression (COMPRESS2), for a
// server that compresses the flood (see mccp2_flood.py); BYTES is then the inflated size.
// With --triggers the client loads K normal triggers on the first K phrases of FILE (action
// #NOP; bench/trigger_phrases.py writes them), as receive_bench does.

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <filesystem>
#include <string>

#include "shell/qt/main_form.h"
#include "shell/qt/rich_text_view.h"
#include "sites/site_file.h"
#include "sites/site_options.h"

namespace {

class GapMeter : public QObject {
 public:
  explicit GapMeter(const QElapsedTimer& clock) : clock_(clock) {}
  void Mark() {
    const qint64 now = clock_.elapsed();
    if (last_ >= 0 && now - last_ > longest_) longest_ = now - last_;
    last_ = now;
    ++count_;
  }
  qint64 longest() const { return longest_; }
  long count() const { return count_; }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Mark();
    return false;
  }

 private:
  const QElapsedTimer& clock_;
  qint64 last_ = -1;
  qint64 longest_ = 0;
  long count_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: flood_client PORT [BYTES] [--debug] [--limit=CHARS] [--compress]\n");
    return 2;
  }
  const double bytes = argc > 2 ? std::atof(argv[2]) : 50000020.0;
  QTemporaryDir home;
  bw::ClientOptions options;
  options.programDir = (home.path() + "/home").toStdString();
  bool debug = false, compress = false;
  std::size_t triggers = 0;
  std::string phrases;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--debug") debug = true;
    if (arg == "--compress") compress = true;
    if (arg.rfind("--triggers=", 0) == 0) triggers = std::stoul(arg.substr(11));
    if (arg.rfind("--phrases=", 0) == 0) phrases = arg.substr(10);
    if (arg.rfind("--limit=", 0) == 0) {
      std::filesystem::create_directories(options.programDir);
      std::ofstream(options.programDir / "preferences.txt", std::ios::binary)
          << "main-window-limit=" << arg.substr(8) << "\r\n";
    }
  }
  if (triggers > 0) {
    std::filesystem::create_directories(options.programDir / "triggers");
    std::ifstream in(phrases, std::ios::binary);
    std::string phrase;
    std::size_t n = 0;
    for (; n < triggers && std::getline(in, phrase); ++n) {
      if (!phrase.empty() && phrase.back() == '\r') phrase.pop_back();
      std::ofstream(options.programDir / "triggers" / ("t" + std::to_string(n) + ".trigger"), std::ios::binary)
          << "pattern1=" << phrase << "\r\naction=#NOP\r\n";
    }
    if (n < triggers) {
      std::fprintf(stderr, "the phrases file holds fewer than %zu phrases\n", triggers);
      return 2;
    }
  }
  if (compress) {
    // The one saved site, chosen at start-up, lets the server compress.
    std::filesystem::create_directories(options.programDir);
    bw::SiteRecord site;
    site.name = "Flood";
    site.shortName = "flood";
    site.host = "127.0.0.1";
    site.port = static_cast<std::uint16_t>(std::atoi(argv[1]));
    bw::SaveSiteList(bw::SiteFilePath(options.programDir), {site}, [](std::string_view) {});
    std::ofstream(bw::SiteOptionsFile::PathIn(options.programDir), std::ios::binary) << "[flood]\r\ncompress=on\r\n";
  }
  bw::MainForm form(options);
  form.show();
  if (debug) form.findChild<QPushButton*>("DebugInfo")->click();

  QElapsedTimer clock;
  GapMeter paints(clock), ticks(clock);
  auto* view = form.findChild<bw::RichTextView*>("t");
  view->viewport()->installEventFilter(&paints);
  QTimer tick;
  QObject::connect(&tick, &QTimer::timeout, [&] { ticks.Mark(); });

  if (!compress) {
    form.findChild<QLineEdit*>("Site")->setText("127.0.0.1");
    form.client().connectionBar().TypeSite("127.0.0.1");
    form.client().connectionBar().TypePport(argv[1]);
  }
  auto* connectButton = form.findChild<QPushButton*>("CMD_CONNECT");
  bool started = false;
  QObject::connect(connectButton, &QPushButton::clicked, [&] { started = true; });
  // The closed event enables Connect again: that is the end of the flood.
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!started || !connectButton->isEnabled()) return;
    view->Flush();  // the time counts until the window shows everything it holds
    app.quit();
  });
  QTimer::singleShot(200, [&] {
    clock.start();
    tick.start(10);
    watch.start(1);
    connectButton->click();
  });
  app.exec();
  const auto kept = form.client().history().historyBuffer.size();
  std::printf("history holds %zu bytes; the debug window %zu characters; the main window %zu characters (limit %zu)\n",
              kept, form.client().window(bw::kDebugWindow).Length(), form.client().window(bw::kMainWindow).Length(),
              form.client().preferences().mainWindowLimit);
  const double seconds = static_cast<double>(clock.elapsed()) / 1000.0;
  std::printf("%.0f bytes in %.2f s: %.1f MB/s; %ld repaints, longest gap %lld ms; longest timer gap %lld ms\n",
              bytes, seconds, bytes / 1e6 / seconds, paints.count(), static_cast<long long>(paints.longest()),
              static_cast<long long>(ticks.longest()));
  return 0;
}
