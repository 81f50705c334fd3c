#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>

namespace bw {

// The copies of the program on one program directory. The first holds the directory's lock
// and listens on a local socket named after the directory; a later copy asks it to bring back
// its hidden main window, and ends when it did, rather than running a second client beside
// a window the player cannot see. A copy whose window is in view is left alone and the later
// copy runs beside it, as two copies always could.
class RunningCopy : public QObject {
  Q_OBJECT

 public:
  explicit RunningCopy(const std::filesystem::path& programDir, QObject* parent = nullptr);

  // Another copy holds the directory.
  bool previousInstance() const { return !holder_; }
  // Asks the copy that holds the directory to show its window if it is hidden. True when it
  // did; false when it was in view, or did not answer within `timeoutMs`.
  bool AskToShowHidden(int timeoutMs);
  // For the copy that holds the directory: from now on a later copy's request is answered
  // by `showIfHidden`, which shows the window if it is hidden and says whether it was.
  bool Listen(std::function<bool()> showIfHidden);

  // The local socket's name: after the user and the directory's canonical path, so that two
  // spellings of one directory meet and two directories don't; in the user's own runtime
  // folder where there is one.
  static QString ChannelName(const std::filesystem::path& programDir);

  static constexpr char kRequest[] = "show-if-hidden\n";
  static constexpr char kShown[] = "shown\n";
  static constexpr char kInView[] = "in-view\n";

 private:
  void Answer();

  QString name_;
  QLockFile lock_;
  bool holder_ = false;
  QLocalServer server_;
  std::function<bool()> showIfHidden_;
};

}  // namespace bw
