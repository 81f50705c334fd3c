#include "shell/qt/quit_signals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace bw {
namespace {

int signalPipe[2] = {-1, -1};

extern "C" void MarkQuitSignal(int) {
  const char mark = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &mark, 1);
}

}  // namespace

void CloseOnQuitSignals(QWidget* window) {
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, window);
  QObject::connect(notifier, &QSocketNotifier::activated, window, [window] {
    char mark = 0;
    [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &mark, 1);
    // A hidden window (Escape) is not the last visible one, so closing it alone would not end the run.
    if (window->close()) QCoreApplication::quit();
  });
  struct sigaction action = {};
  action.sa_handler = MarkQuitSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int number : {SIGTERM, SIGINT, SIGHUP}) sigaction(number, &action, nullptr);
}

}  // namespace bw
