#pragma once

#include <QDialog>
#include <optional>

#include "core/preferences.h"

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace bw {

// "Preferences": the player's choices about the window, shown as they are in force. Nothing
// is kept unless the player presses Save; Cancel and closing the dialog leave everything as
// it was. A colour that is not "classic" or #RRGGBB is refused with a word in the dialog.
class PreferencesDialog : public QDialog {
  Q_OBJECT

 public:
  explicit PreferencesDialog(const Preferences& current, QWidget* parent = nullptr);

  // What the controls say, or nothing (with the reason shown) when a value cannot be taken.
  std::optional<Preferences> Chosen();

 private:
  void ChooseColour();
  void TrySave();

  Preferences base_;
  QSpinBox* limit_ = nullptr;
  QLineEdit* echoColour_ = nullptr;
  QDoubleSpinBox* fontPoints_ = nullptr;
  QSpinBox* historyMb_ = nullptr;
  QLabel* problem_ = nullptr;
};

}  // namespace bw
