#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <bitset>
#include <functional>
#include <string>
#include <vector>

#include "status/status_display.h"
#include "status/status_model.h"

class QFrame;
class QLabel;
class QTabWidget;
class QTimer;
class QWidget;

namespace bw {

class StatusFrame;

// The status panel: the always-visible status box (Frame3) and the tab set under it
// (InfoTabs: "Life", "Gen", "Other", "Dbg"), every label and gauge at its design place.
// It mirrors one StatusModel: changes are gathered and shown once per event-loop turn, a
// value label that changed stays highlighted until the next tick of Timer3.
class StatusPanel : public QObject, public StatusModelObserver {
  Q_OBJECT

 public:
  // Builds both parts as children of `parent`; the owner places them.
  StatusPanel(StatusModel& model, QWidget* parent);
  ~StatusPanel() override;

  QFrame* statusBox() const;
  QTabWidget* infoTabs() const { return infoTabs_; }

  void OnValueChanged(int k) override;
  void OnTextChanged(int k) override;

  // Shows now what would be shown at the end of this event-loop turn.
  void Flush();

  // Whether the site now connected speaks UTF-8; the slots' bytes are read in its encoding.
  void SetUtf8Source(std::function<bool()> utf8);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Spot {
    int left;
    int top;
    int width;
  };
  void BuildStatusBox(QWidget* parent);
  QWidget* BuildLife();
  QWidget* BuildGen();
  QWidget* BuildOther();
  QWidget* BuildDbg();
  StatusFrame* AddPage(const char* frameName, const char* caption);
  void AddCaption(StatusFrame* frame, const char* text, Spot spot);
  void NameForScreenReaders();
  void AddValue(StatusFrame* frame, int k, Spot spot, Rgb color);
  void AddText(StatusFrame* frame, int k, Spot spot, Rgb color);
  void AddDerived(StatusFrame* frame, int k, Spot spot, Rgb color);
  void AddGauge(StatusFrame* frame, int g, int left, int top, int height);
  void ScheduleFlush();
  QString Shown(const std::string& bytes) const;
  // Gives gauge g's name and numbers to a screen reader, announcing a changed value.
  void Speak(int g);
  void SetHighlight(int k, bool on);
  void Draw(int display);
  void OnTimer3();

  StatusModel& model_;
  StatusFrame* box_ = nullptr;
  QTabWidget* infoTabs_ = nullptr;
  QTimer* timer3_ = nullptr;
  std::array<QLabel*, StatusModel::kValueCount> info1_{};
  std::array<StatusFrame*, StatusModel::kValueCount> info1Frame_{};
  std::array<QLabel*, StatusModel::kTextCount> info2_{};
  std::array<QLabel*, 6> xinfo_{};
  std::array<QWidget*, kGaugeCount> gauges_{};
  std::array<int, kGaugeCount> gaugeRoom_{};  // twips from the gauge's left to its frame's edge
  QLabel* label9_ = nullptr;
  int captionCount_ = 0;
  std::function<bool()> utf8_;

  std::bitset<StatusModel::kValueCount> valueChanged_;  // highlighted until the next tick
  std::bitset<StatusModel::kValueCount> pendingValues_;
  std::bitset<StatusModel::kTextCount> pendingTexts_;
  bool flushScheduled_ = false;
};

}  // namespace bw
