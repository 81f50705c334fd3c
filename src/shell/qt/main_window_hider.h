#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace bw {

// Hiding the main window (Escape, #BOSS) leaves the player a way back: an icon in the
// desktop's system tray, where there is one, whose click shows the window again. The tool
// windows that were open (the flags dialog, a notice) go with the main window and come back
// with it; a dialog running its own modal loop is left alone, since hiding it would end it.
class MainWindowHider : public QObject {
  Q_OBJECT

 public:
  // `showMain` brings the main window back as the program does for show.txt; it is called on a
  // click of the icon and must end in Restore(). `trayAvailable` says whether the desktop has a
  // tray right now (asked at each hiding, since a tray may come and go).
  MainWindowHider(QWidget& main, std::function<void()> showMain, std::function<bool()> trayAvailable);
  ~MainWindowHider() override;

  void Hide();
  // After the main window has been shown again.
  void Restore();
  // A tool window that opens while the main window is hidden waits to be shown with it:
  // hiding means nothing of the program on the screen.
  void ShowWithMainWindow(QWidget* tool);
  // What the icon's tooltip says besides the program's name: where the connection stands.
  void SetConnectionState(const QString& summary);

  QSystemTrayIcon& trayIcon() { return *tray_; }

 private:
  QWidget& main_;
  std::function<void()> showMain_;
  std::function<bool()> trayAvailable_;
  QSystemTrayIcon* tray_;
  QMenu* menu_;
  std::vector<QPointer<QWidget>> hiddenTools_;
};

}  // namespace bw
