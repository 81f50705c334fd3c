#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "shell/command_line.h"
#include "shell/program_dir.h"
#include "shell/qt/command_line_reader.h"
#include "shell/qt/guarded.h"
#include "shell/qt/main_form.h"
#include "shell/qt/program_icon.h"
#include "shell/qt/quit_signals.h"
#include "sites/site_file.h"
#include "shell/qt/running_copy.h"

namespace {

bool HaveDisplay() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

// --help, --version and a wrong argument end the program here, before any window.
int Finish(const bw::CommandLine& line, const QString& usage) {
  switch (line.action) {
    case bw::CommandLine::Action::kHelp:
      std::fputs(usage.toLocal8Bit().constData(), stdout);
      return 0;
    case bw::CommandLine::Action::kVersion:
      std::printf("%s\n", bw::VersionLine().c_str());
      return 0;
    case bw::CommandLine::Action::kError:
      std::fprintf(stderr, "brackwater: %s (see brackwater --help)\n", line.error.c_str());
      return 2;
    case bw::CommandLine::Action::kRun:
      break;
  }
  return 0;
}

// A --site naming no saved site is a wrong argument like any other, told before any window.
bw::CommandLine WithSiteChecked(const bw::CommandLine& line) {
  if (line.action != bw::CommandLine::Action::kRun || line.site.empty()) return line;
  bw::SiteList sites;
  const auto file = bw::SiteFilePath(bw::ProgramDirFor(line, bw::ProcessEnvironment()));
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) bw::LoadSiteList(file, sites, [](std::string_view) {});
  return bw::CheckSiteName(line, sites);
}

}  // namespace

int main(int argc, char** argv) {
  QString usage;
  if (!HaveDisplay()) {
    // Without a display only the arguments that need no window can be answered.
    QCoreApplication core(argc, argv);
    const bw::CommandLine line = WithSiteChecked(bw::ReadCommandLine(QCoreApplication::arguments(), &usage));
    if (line.action != bw::CommandLine::Action::kRun) return Finish(line, usage);
    std::fprintf(stderr, "brackwater: no display to open a window on (set DISPLAY, or QT_QPA_PLATFORM=offscreen)\n");
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Brackwater");
  QApplication::setWindowIcon(bw::ProgramIcon());
  // Lets a Wayland desktop find the desktop entry, and with it the icon, for the window.
  QGuiApplication::setDesktopFileName(BRACKWATER_APP_ID);
  // Read after Qt has taken its own options (-platform, -style ...) out of the list.
  const bw::CommandLine line = WithSiteChecked(bw::ReadCommandLine(QApplication::arguments(), &usage));
  if (line.action != bw::CommandLine::Action::kRun) return Finish(line, usage);

  bw::ClientOptions options;
  options.programDir = bw::ProgramDirFor(line, bw::ProcessEnvironment());
  std::string error;
  if (!bw::InstallProgramDir(options.programDir, &error)) {
    std::fprintf(stderr, "brackwater: cannot create the program directory %s\n", error.c_str());
    return 1;
  }
  // Held for the whole run: a second copy on the same directory finds the directory taken.
  bw::RunningCopy copy(options.programDir);
  options.instance.handle = QCoreApplication::applicationPid();
  options.instance.previousInstance = copy.previousInstance();
  // A copy whose window is hidden comes back instead of a second one starting. An address on
  // the command line (or --site) asks for a connection of its own, so that start goes on as before.
  constexpr int kAnswerWaitMs = 2000;
  if (copy.previousInstance() && line.host.empty() && line.site.empty() && copy.AskToShowHidden(kAnswerWaitMs)) return 0;
  if (const char* host = std::getenv("BRACKWATER_DEFAULT_HOST")) options.defaultHost = host;

  bw::MainForm form(std::move(options));
  bw::CloseOnQuitSignals(&form);
  form.show();
  copy.Listen([&form] { return form.ShowIfHidden(); });
  if (!line.host.empty() || !line.site.empty()) {
    bw::Client& client = form.client();
    bw::RunGuarded("Command line", [&client](const std::string& m) { client.DebugTrace(m); }, [&] {
      if (!line.site.empty()) client.ConnectToSite(line.site);
      else client.ConnectTo(line.host, line.port);
    });
  }
  return app.exec();
}
