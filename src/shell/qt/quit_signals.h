#pragma once

class QWidget;

namespace bw {

// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C in the terminal, the terminal closing) close
// `window` as the user would, so the closing handlers run and what is kept for the next run is
// written. The signal only marks a pipe; the window is closed from the event loop.
void CloseOnQuitSignals(QWidget* window);

}  // namespace bw
