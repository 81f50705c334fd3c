#include "shell/qt/history_page.h"

#include <QAbstractTextDocumentLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTabWidget>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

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

  dlist_->installEventFilter(this);
  dlistObject_ = dlist_;
  viewer.SetViewFit(HistoryViewFit{[this] { return RowsInView(); },
                                   [this](int lines, bool fromTop) { return LinesInView(lines, fromTop); }});
  viewer.SetObserver(this);
  OnLogFilesChanged();
}

HistoryPage::~HistoryPage() {
  client_.historyViewer().SetObserver(nullptr);
  client_.historyViewer().SetViewFit({});
}

double HistoryPage::ViewHeight() const {
  if (histT_ == nullptr) return 0;
  return histT_->viewport()->height() - histT_->document()->documentMargin();
}

int HistoryPage::RowsInView() const {
  const double height = ViewHeight();
  // Lines are laid out at whole pixels.
  const double line = std::ceil(QFontMetricsF(histT_ != nullptr ? histT_->font() : QFont()).lineSpacing());
  // A view not laid out yet pages as if it had the design's size.
  if (height <= 0 || line <= 0) return HistoryPager::kPageLines;
  return std::max(1, static_cast<int>((height - histT_->document()->documentMargin()) / line));
}

int HistoryPage::LinesInView(int lines, bool fromTop) const {
  if (histT_ == nullptr) return lines;
  histT_->Flush();
  QTextDocument* document = histT_->document();
  QAbstractTextDocumentLayout* layout = document->documentLayout();
  // The first block's height holds the top margin; the bottom one is left free.
  const double height = ViewHeight();
  lines = std::min(lines, document->blockCount());
  double used = 0;
  int fit = 0;
  // Each line of the page is one block of the view, however many rows it wraps onto.
  for (QTextBlock block = fromTop ? document->firstBlock() : document->findBlockByNumber(lines - 1);
       block.isValid() && fit < lines; block = fromTop ? block.next() : block.previous(), ++fit) {
    used += layout->blockBoundingRect(block).height();
    if (used > height + 0.5) break;
  }
  return fit;
}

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
  // A page is made of the lines that fit from the top of the window, the last page too (its
  // newest line is then in view), so it is always seen from its top.
  if (histT_ == nullptr) return;
  histT_->Flush();
  // What Seek found is selected, where a screen reader and the clipboard find it too.
  const HistoryViewer& viewer = client_.historyViewer();
  QTextCursor cursor(histT_->document());
  if (viewer.foundEnd() > viewer.foundStart()) {
    const std::u32string& text = client_.window(kHistoryText).Text();
    // The view shows no CR, and a character beyond the Basic Multilingual Plane as two units.
    auto shown = [&text](std::size_t at) {
      at = std::min(at, text.size());
      int units = 0;
      for (std::size_t i = 0; i < at; ++i) units += text[i] == U'\r' ? 0 : text[i] > 0xFFFF ? 2 : 1;
      return units;
    };
    cursor.setPosition(shown(viewer.foundStart()));
    cursor.setPosition(shown(viewer.foundEnd()), QTextCursor::KeepAnchor);
  }
  histT_->setTextCursor(cursor);
  histT_->verticalScrollBar()->setValue(0);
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
  // Ctrl and the wheel sizes the text, as over every output window.
  if (watched == histTViewport_ && event->type() == QEvent::Wheel &&
      !(static_cast<QWheelEvent*>(event)->modifiers() & Qt::ControlModifier)) {
    wheelRest_ += static_cast<QWheelEvent*>(event)->angleDelta().y();
    const int steps = wheelRest_ / kWheelNotch;
    wheelRest_ -= steps * kWheelNotch;
    if (steps != 0) Guarded("HistT", [this, steps] { client_.historyViewer().OnWheel(steps); });
    return true;
  }
  const bool enter = watched == dlistObject_ && event->type() == QEvent::KeyPress &&
                     (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return ||
                      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
  if (enter || (watched == dlistViewport_ && event->type() == QEvent::MouseButtonDblClick)) {
    const int index = dlist_->selectedItems().isEmpty() ? -1 : dlist_->currentRow();
    LowerLabel();
    Guarded("DList", [this, index] { client_.historyViewer().LoadLogFile(index); });
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace bw
