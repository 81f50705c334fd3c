#include <QApplication>
#include <QLockFile>
#include <cstdio>
#include <cstdlib>

#include "shell/program_dir.h"
#include "shell/qt/main_form.h"
#include "shell/qt/program_icon.h"

namespace {

bool HaveDisplay() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (!HaveDisplay()) {
    std::fprintf(stderr, "brackwater: no display to open a window on (set DISPLAY, or QT_QPA_PLATFORM=offscreen)\n");
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Brackwater");
  QApplication::setWindowIcon(bw::ProgramIcon());

  bw::ClientOptions options;
  options.programDir = bw::ResolveProgramDir(bw::ProcessEnvironment());
  std::string error;
  if (!bw::InstallProgramDir(options.programDir, &error)) {
    std::fprintf(stderr, "brackwater: cannot create the program directory %s\n", error.c_str());
    return 1;
  }
  // Held for the whole run: a second copy on the same directory finds it taken.
  QLockFile lock(QString::fromStdString((options.programDir / "brackwater.lock").string()));
  options.instance.handle = QCoreApplication::applicationPid();
  options.instance.previousInstance = !lock.tryLock(0);
  if (const char* host = std::getenv("BRACKWATER_DEFAULT_HOST")) options.defaultHost = host;

  bw::MainForm form(std::move(options));
  form.show();
  return app.exec();
}
