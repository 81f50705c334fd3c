#pragma once

#include <QDialog>
#include <array>

#include "macro/flag_table.h"

class QCheckBox;

namespace bw {

// The flags dialog "Flags": a tool window beside the main window whose 84 check boxes mirror
// the flag table both ways. A change from the language shows at once; a click sets the flag
// and does nothing else. Every way of closing it only hides it.
class FlagsForm : public QDialog, public FlagTableObserver {
  Q_OBJECT

 public:
  explicit FlagsForm(FlagTable& flags, QWidget* parent = nullptr);
  ~FlagsForm() override;

  // "&Flags": shows the dialog without blocking, or brings it forward when already shown.
  void Open();

  // FlagTableObserver
  void OnFlagChanged(int n) override;

 private:
  FlagTable& flags_;
  std::array<QCheckBox*, FlagTable::kCount> boxes_{};
};

}  // namespace bw
