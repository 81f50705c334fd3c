// The real main window, offscreen, connected to a server on 127.0.0.1 and left taking what it
// sends until it is killed. Used by the killed-mid-flood test.
//
//   flood_victim HOME PORT

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

#include "shell/qt/main_form.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: flood_victim HOME PORT\n");
    return 2;
  }
  QApplication app(argc, argv);
  bw::ClientOptions options;
  options.programDir = argv[1];
  bw::MainForm form(options);
  form.show();
  form.client().connectionBar().TypeSite("127.0.0.1");
  form.client().connectionBar().TypePport(argv[2]);
  QTimer::singleShot(0, [&form] { form.findChild<QPushButton*>("CMD_CONNECT")->click(); });
  return app.exec();
}
