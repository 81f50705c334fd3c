#include "shell/qt/main_window_hider.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include "shell/qt/program_icon.h"

namespace bw {

MainWindowHider::MainWindowHider(QWidget& main, std::function<void()> showMain, std::function<bool()> trayAvailable)
    : QObject(&main),
      main_(main),
      showMain_(std::move(showMain)),
      trayAvailable_(std::move(trayAvailable)),
      tray_(new QSystemTrayIcon(ProgramIcon(), this)),
      menu_(new QMenu) {
  tray_->setObjectName("TrayIcon");
  SetConnectionState("not connected");
  // Some trays give only a menu, others only clicks: both lead back.
  menu_->addAction("&Show Brackwater", this, [this] { showMain_(); });
  tray_->setContextMenu(menu_);
  connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
    if (reason != QSystemTrayIcon::Context) showMain_();
  });
}

// The menu has no parent widget (a tray's menu is a window of its own), so it goes here.
MainWindowHider::~MainWindowHider() { delete menu_; }

void MainWindowHider::Hide() {
  // Hidden again while hidden: the tool windows of the first hiding are still the ones to bring back.
  if (!main_.isHidden()) {
    hiddenTools_.clear();
    for (QWidget* widget : main_.findChildren<QWidget*>()) {
      if (!widget->isWindow() || !widget->isVisible() || widget->windowModality() == Qt::ApplicationModal) continue;
      hiddenTools_.emplace_back(widget);
      widget->hide();
    }
    main_.hide();
  }
  if (trayAvailable_()) tray_->show();
}

void MainWindowHider::Restore() {
  tray_->hide();
  for (const QPointer<QWidget>& widget : hiddenTools_) {
    if (widget) widget->show();
  }
  hiddenTools_.clear();
}

void MainWindowHider::ShowWithMainWindow(QWidget* tool) { hiddenTools_.emplace_back(tool); }

void MainWindowHider::SetConnectionState(const QString& summary) { tray_->setToolTip("Brackwater: " + summary); }

}  // namespace bw
