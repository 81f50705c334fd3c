#pragma once

#include <QDialog>
#include <filesystem>

#include "shell/ports.h"
#include "sites/site_manager.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace bw {

// The site manager "Servers Management": a modal view over SiteManager, created for one use.
// Every action first takes the boxes' texts into the manager, runs there, and shows the
// manager's list, choice and boxes again.
class DLG_SiteMan : public QDialog {
  Q_OBJECT

 public:
  DLG_SiteMan(std::filesystem::path siteFile, SiteFileTrace trace, Pause& pause, QWidget* parent = nullptr);

  SiteManager& manager() { return manager_; }

 private:
  int Px(int twips) const;
  void Place(QWidget* widget, int left, int top, int width, int height) const;
  void AddLabel(const char* text, int left, int boxTop, int width);
  QLineEdit* AddBox(const char* name, const char* label, int left, int top, int width);
  void BuildButtons();
  void BuildSavedFrame();
  void BuildOptionsRow();

  void TakeBoxes();
  void ShowManager();
  void OnSave();
  // Runs an action of the manager; a failure goes to the debug trace, never to the user.
  template <typename F>
  void Guarded(const char* where, F&& action);

  SiteFileTrace trace_;
  SiteManager manager_;
  Pause& pause_;
  bool showing_ = false;

  QListWidget* sitesList_ = nullptr;
  QLineEdit* siteName_ = nullptr;
  QLineEdit* ssName_ = nullptr;
  QLineEdit* dnsIp_ = nullptr;
  QLineEdit* dnsIpAlternate_ = nullptr;
  QLineEdit* dport_ = nullptr;
  QLineEdit* aport_ = nullptr;
  QLineEdit* stri_ = nullptr;
  QPlainTextEdit* desc_ = nullptr;
  QCheckBox* utf8_ = nullptr;
  QCheckBox* tls_ = nullptr;
  QCheckBox* compress_ = nullptr;
  QCheckBox* gmcp_ = nullptr;
  QCheckBox* naws_ = nullptr;
  QLineEdit* macroPrefix_ = nullptr;
  QCheckBox* fullColour_ = nullptr;
  QFrame* saved_ = nullptr;
};

}  // namespace bw
