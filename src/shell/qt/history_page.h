#pragma once

#include <QObject>
#include <QPointer>

#include "history/history_viewer.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QTabWidget;
class QWidget;

namespace bw {

class Client;
class RichTextView;

// The "History" page of the tools tabs and the keys and wheel of the history window beside
// the main window: the Qt side of the client's history viewer, which it observes.
class HistoryPage : public QObject, public HistoryViewerObserver {
  Q_OBJECT

 public:
  // Builds the page's controls into `page` (lengths in twips: the tools tab set's size and the
  // height of a tab row), and takes the keys and wheel of `histT` and the tab choice of the
  // output tabs `tab1` ("Main" first) and `tab2` ("Actual", "History").
  HistoryPage(Client& client, QWidget* page, RichTextView* histT, QTabWidget* tab1, QTabWidget* tab2, int toolsWidth,
              int toolsHeight, int tabRow);
  ~HistoryPage() override;

  // HistoryViewerObserver
  void OnLogFilesChanged() override;
  void OnLabelChanged() override;
  void OnHistoryViewShown(bool shown) override;
  void OnBringHistoryForward() override;
  void OnPageShown() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  template <typename F>
  void Guarded(const char* where, F&& handler);
  void ChooseTab(int index);
  // A message shown over the view goes back under it.
  void LowerLabel();
  // What the history window can show: its rows at its size and font, and how many of the first
  // or last `lines` lines it holds are wholly in view.
  double ViewHeight() const;
  int RowsInView() const;
  int LinesInView(int lines, bool fromTop) const;

  Client& client_;
  // The history window and the tab sets live on another page and may go first when the
  // window is taken down.
  QPointer<RichTextView> histT_;
  QPointer<QTabWidget> tab1_;
  QPointer<QTabWidget> tab2_;
  // Compared only, never called: they may be half destroyed when their last events come.
  const QObject* histTObject_ = nullptr;
  const QObject* histTViewport_ = nullptr;
  const QObject* dlistViewport_ = nullptr;
  const QObject* dlistObject_ = nullptr;
  RichTextView* histView_ = nullptr;
  QLabel* label8_ = nullptr;
  QListWidget* dlist_ = nullptr;
  QLineEdit* tseek_ = nullptr;
  int wheelRest_ = 0;         // eighths of a degree not yet turned into steps
  bool bringing_ = false;     // the viewer itself is bringing its tab forward
};

}  // namespace bw
