#pragma once

#include <QDialog>

#include "shell/system_info.h"

class QLabel;

namespace bw {

// The about box: the program's title, version and description, the thanks and contact lines,
// "OK" and "&System Info...". Modal, of a fixed size, created for one opening.
class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(ProgramLauncher& launcher, QWidget* parent = nullptr);

 private:
  QLabel* AddLabel(const char* name, const QString& text, int left, int top, int width, int height);
  void OnSysInfo();

  ProgramLauncher& launcher_;
};

}  // namespace bw
