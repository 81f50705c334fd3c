#include "shell/qt/history_page.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QWheelEvent>
#include <algorithm>

#include "core/charset.h"
#include "shell/client.h"
#include "shell/qt/guarded.h"
#include "shell/qt/rich_text_view.h"
#include "shell/qt/twips.h"

namespace bw {
namespace {

// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;

HistoryKey KeyOf(int key) {
  switch (key) {
    case Qt::Key_PageUp: return HistoryKey::kPageUp;
    case Qt::Key_PageDown: return HistoryKey::kPageDown;
    case Qt::Key_Home: return HistoryKey::kHome;
    case Qt::Key_End: return HistoryKey::kEnd;
    case Qt::Key_Up: return HistoryKey::kUp;
    case Qt::Key_Down: return HistoryKey::kDown;
    default: return HistoryKey::kOther;
  }
}

QFont ToolsFont() {
  QFont font("Courier New");
  font.setStyleHint(QFont::TypeWriter);
  font.setPointSizeF(8.25);
  return font;
}

// The search text as the history holds text: UTF-8 for a site that speaks it.
std::string SearchBytes(const QString& text, bool utf8) {
  if (!utf8) return EncodeCp1252(text.toStdU32String());
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace

template <typename F>
void HistoryPage::Guarded(const char* where, F&& handler) {
  RunGuarded(where, [this](const std::string& m) { client_.DebugTrace(m); }, std::forward<F>(handler));
}

HistoryPage::HistoryPage(Client& client, QWidget* page, RichTextView* histT, QTabWidget* tab1, QTabWidget* tab2,
                         int toolsWidth, int toolsHeight, int tabRow)
    : QObject(page), client_(client), histT_(histT), tab1_(tab1), tab2_(tab2) {
  setObjectName("HistoryPage");
  HistoryViewer& viewer = client_.historyViewer();

  // The progress label lies under the history view and is seen while a load hides the view.
  label8_ = new QLabel(RichTextView::Displayed(viewer.label()), page);
  label8_->setObjectName("Label8");
  label8_->setAlignment(Qt::AlignCenter);
  label8_->setAutoFillBackground(true);
  PlaceInTwips(label8_, 2640, 2520 - tabRow, 3135, 1095);

  histView_ = new RichTextView(client_.window(kHistoryView), page);
  histView_->setObjectName("HistView");
  histView_->setAccessibleName("History view");
  PlaceInTwips(histView_, 120, 360 - tabRow, toolsWidth - 1800, toolsHeight - 960);

  // The caption's box begins under the view's right edge; its text begins over the list.
  const int dlistLeft = toolsWidth - 1575;
  auto* dates = new QLabel("Dates", page);
  dates->setObjectName("Dates");
  dates->setAttribute(Qt::WA_TransparentForMouseEvents);
  PlaceInTwips(dates, 7800, 360 - tabRow, toolsWidth - 120 - 7800, 255);
  dates->setIndent(std::max(0, TwipsToPixels(dates, dlistLeft - 7800)));

  dlist_ = new QListWidget(page);
  dlist_->setObjectName("DList");
  dlist_->setAccessibleName("Dates");
  dlist_->setFont(ToolsFont());
  PlaceInTwips(dlist_, dlistLeft, 600 - tabRow, 1455, toolsHeight - 1635);
  dlist_->viewport()->installEventFilter(this);
  dlistViewport_ = dlist_->viewport();

  const int seekTop = toolsHeight - 495 - tabRow;
  tseek_ = new QLineEdit(page);
  tseek_->setObjectName("Tseek");
  tseek_->setAccessibleName("Search text");
  tseek_->setFont(ToolsFont());
  PlaceInTwips(tseek_, 120, seekTop, toolsWidth - 3120, 375);
  auto* seek = new QPushButton("Seek", page);
  seek->setObjectName("BSeek");
  PlaceInTwips(seek, toolsWidth - 2895, seekTop, 1215, 375);
  auto* filter = new QPushButton("Filter", page);
  filter->setObjectName("BFilter");
  PlaceInTwips(filter, dlistLeft, toolsHeight - 855 - tabRow, 1455, 375);
  auto* refresh = new QPushButton("Refresh", page);
  refresh->setObjectName("brefresh");
  PlaceInTwips(refresh, dlistLeft, seekTop, 1455, 375);

  const auto doSeek = [this] {
    LowerLabel();
    Guarded("BSeek", [this] { client_.historyViewer().Seek(SearchBytes(tseek_->text(), client_.TypedTextIsUtf8())); });
  };
  connect(seek, &QPushButton::clicked, this, doSeek);
  connect(tseek_, &QLineEdit::returnPressed, this, doSeek);
  connect(tseek_, &QLineEdit::textEdited, this, [this] { LowerLabel(); });
  connect(filter, &QPushButton::clicked, this, [this] {
    LowerLabel();
    Guarded("BFilter", [this] { client_.historyViewer().Filter(SearchBytes(tseek_->text(), client_.TypedTextIsUtf8())); });
  });
  connect(refresh, &QPushButton::clicked, this, [this] {
    Guarded("brefresh", [this] { client_.historyViewer().RefreshLogFiles(); });
  });

  histT_->installEventFilter(this);
  histT_->viewport()->installEventFilter(this);
  histTObject_ = histT;
  histTViewport_ = histT->viewport();
  connect(tab2_, &QTabWidget::currentChanged, this, [this](int index) {
    if (!bringing_) ChooseTab(index);
  });
  // A click on the tab already shown shows the page again.
  connect(tab2_, &QTabWidget::tabBarClicked, this, [this](int index) {
    if (tab2_ != nullptr && index == tab2_->currentIndex()) ChooseTab(index);
  });

  viewer.SetObserver(this);
  OnLogFilesChanged();
}

HistoryPage::~HistoryPage() { client_.historyViewer().SetObserver(nullptr); }

void HistoryPage::ChooseTab(int index) {
  Guarded("SSTab2", [this, index] { client_.historyViewer().OnHistoryTabChosen(index); });
}

void HistoryPage::LowerLabel() {
  if (histView_->isVisible()) label8_->lower();
}

void HistoryPage::OnLogFilesChanged() {
  dlist_->clear();
  for (const std::string& name : client_.historyViewer().logFiles()) dlist_->addItem(RichTextView::Displayed(name));
}

void HistoryPage::OnLabelChanged() {
  const std::string& text = client_.historyViewer().label();
  label8_->setText(RichTextView::Displayed(text));
  // A message while the view is shown (nothing found) would be hidden under it.
  if (client_.historyViewer().historyViewShown()) {
    if (text.empty()) label8_->lower();
    else label8_->raise();
  }
}

void HistoryPage::OnHistoryViewShown(bool shown) {
  histView_->setVisible(shown);
  if (shown) label8_->lower();
}

void HistoryPage::OnBringHistoryForward() {
  if (tab1_ == nullptr || tab2_ == nullptr || histT_ == nullptr) return;
  bringing_ = true;
  tab1_->setCurrentIndex(0);
  tab2_->setCurrentIndex(1);
  bringing_ = false;
  histT_->setFocus(Qt::OtherFocusReason);
}

void HistoryPage::OnPageShown() {
  // A page begins at the top of the window, however its lines wrap or the font's height
  // lets them fit; only the last page keeps its newest line in view, as the live window does.
  if (histT_ == nullptr) return;
  histT_->Flush();
  QScrollBar* bar = histT_->verticalScrollBar();
  bar->setValue(client_.historyViewer().pageReachesTheEnd() ? bar->maximum() : 0);
}

bool HistoryPage::eventFilter(QObject* watched, QEvent* event) {
  if (watched == histTObject_ && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Focus moves on and a selection can still be copied; every other key is the pager's.
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->matches(QKeySequence::Copy)) return false;
    const HistoryKey historyKey = KeyOf(key->key());
    Guarded("HistT", [this, historyKey] { client_.historyViewer().OnKey(historyKey); });
    return true;
  }
  if (watched == histTViewport_ && event->type() == QEvent::Wheel) {
    wheelRest_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
    const int steps = wheelRest_ / kWheelNotch;
    wheelRest_ -= steps * kWheelNotch;
    if (steps != 0) Guarded("HistT", [this, steps] { client_.historyViewer().OnWheel(steps); });
    return true;
  }
  if (watched == dlistViewport_ && event->type() == QEvent::MouseButtonDblClick) {
    const int index = dlist_->selectedItems().isEmpty() ? -1 : dlist_->currentRow();
    LowerLabel();
    Guarded("DList", [this, index] { client_.historyViewer().LoadLogFile(index); });
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace bw
