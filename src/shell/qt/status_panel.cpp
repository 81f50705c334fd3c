/*
 * Lays out a fixed set of labels and gauges over a status model and keeps them in step with it.
 * The constructor builds the box and the four tab pages, names the widgets for screen readers,
 * then registers as an observer and draws what the model already holds. Later changes only set
 * bits in pending sets; a zero-delay timer runs the flush, which reads the model's current values,
 * updates the labels and redraws the gauges and derived words those slots feed. A second,
 * repeating timer takes highlights off. Slot numbers index the label arrays directly, so a slot's
 * label must exist before the slot is shown.
 */
#include "shell/qt/status_panel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <string>

#include "core/utf8.h"
#include "shell/qt/rich_text_view.h"
#include "shell/qt/twips.h"

namespace bw {
namespace {

// Design sizes in twips.
constexpr int kBoxWidth = 1815;
// Ends exactly under the box's last row, which starts at 1080 and is kRowHeight (255) tall: 1080 +
// 255 = 1335.
constexpr int kBoxHeight = 1335;
constexpr int kFrameWidth = 1695;
// Fits the lowest row of the "Life" tab: 3480 + 255 = 3735. A row added below it would be cut off.
constexpr int kFrameHeight = 3735;
constexpr int kFrameLeft = 150;  // the tab frames sit centred in their pages
constexpr int kFrameTop = 60;
// Rows mostly follow each other at steps of 240, so a label overlaps the next one by 15 twips.
constexpr int kRowHeight = 255;
constexpr int kGaugeHeight = 240;
// The timer runs freely and is not restarted by a change, so a highlight lasts at most about this
// long and may end much sooner.
constexpr int kHighlightMs = 500;

constexpr Rgb kFrameGrey = MakeRgb(128, 128, 128);
constexpr Rgb kValueGrey = MakeRgb(128, 128, 128);
constexpr Rgb kHighlightGrey = MakeRgb(192, 192, 192);
constexpr Rgb kCaptionGrey = MakeRgb(64, 64, 64);
constexpr Rgb kLightGreen = MakeRgb(128, 255, 128);
constexpr Rgb kLightRed = MakeRgb(255, 128, 128);
constexpr Rgb kLightCyan = MakeRgb(128, 255, 255);
constexpr Rgb kLightOrange = MakeRgb(255, 192, 128);
constexpr Rgb kLightYellow = MakeRgb(255, 255, 128);
constexpr Rgb kPaleYellow = MakeRgb(255, 255, 192);
constexpr Rgb kWhite = MakeRgb(255, 255, 255);
constexpr Rgb kBlack = MakeRgb(0, 0, 0);

QColor ColorOf(Rgb c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// What a label is, kept beside it: the screen reader hears it followed by the label's text.
constexpr const char* kSpokenRole = "spokenRole";
// A gauge's numbers, read by its accessible interface.
constexpr const char* kGaugeValue = "gaugeValue";
constexpr const char* kGaugeMaximum = "gaugeMaximum";

// A name given to a label replaces its text for a screen reader; so the name carries both,
// "Hp current 44", and changes with the text (a changed name is announced as such).
void ShowText(QLabel* label, const QString& text) {
  // Only the text is guarded by the comparison; the name below is rebuilt regardless, because
  // SetSpokenRole calls with unchanged text after changing the role.
  if (label->text() != text) label->setText(text);
  const QString role = label->property(kSpokenRole).toString();
  label->setAccessibleName(text.isEmpty() ? role : role + " " + text);
}

// Passing the label's own text back through ShowText rebuilds the name, so a role can be set
// before or after the text arrives.
void SetSpokenRole(QLabel* label, const QString& role) {
  label->setProperty(kSpokenRole, role);
  ShowText(label, label->text());
}

// A gauge reads as a progress bar: its name says "Hp 44 of 100", its value is the number.
class GaugeAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit GaugeAccessible(QWidget* gauge) : QAccessibleWidget(gauge, QAccessible::ProgressBar) {}
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast matters: with two base classes the value interface lies at its own address inside
    // the object, and a void pointer to the whole object would be read wrongly.
    if (type == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  // An invalid variant while the gauge's reading is unknown; Speak stores it that way.
  QVariant currentValue() const override { return widget()->property(kGaugeValue); }
  void setCurrentValue(const QVariant&) override {}  // shown, never set by the reader
  QVariant maximumValue() const override { return widget()->property(kGaugeMaximum); }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }
};

// Gauges are plain QWidgets, so the class name alone can't tell them apart; the object name given
// in AddGauge does. Changing that prefix in one place only would lose the progress-bar role. Null
// leaves the object to Qt's other factories.
QAccessibleInterface* GaugeFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("QWidget") || !object->isWidgetType()) return nullptr;
  if (!object->objectName().startsWith(QLatin1String("ShapeParam_"))) return nullptr;
  return new GaugeAccessible(static_cast<QWidget*>(object));
}

// Starts from the widget's present palette, so setting the background of a value label keeps the
// text colour set just before.
void SetColor(QWidget* widget, QPalette::ColorRole role, Rgb color) {
  QPalette pal = widget->palette();
  pal.setColor(role, ColorOf(color));
  widget->setPalette(pal);
}

// The nearest sans-serif at 8 points: the narrow ones first, so the captions fit their
// design widths.
// Each label is given it itself: the tab pages are built before they join the window and
// would otherwise keep the application's font.
QFont PanelFont() {
  QFont font;
  font.setFamilies({"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Liberation Sans", "Nimbus Sans", "Helvetica"});
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(8);
  return font;
}

}  // namespace

// A frame of the panel. The value labels on it are transparent so that gauges show under
// their text; the frame paints each one's background colour beneath the gauges instead.
class StatusFrame : public QFrame {
 public:
  explicit StatusFrame(QWidget* parent) : QFrame(parent) {
    setAutoFillBackground(true);
    SetColor(this, QPalette::Window, kFrameGrey);
  }
  // The labels are children of this frame, so the plain pointers need no ownership here. The
  // background is taken from the label's palette at paint time, not stored.
  void AddBackedLabel(QLabel* label) { backed_.push_back(label); }

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      // The inner block ends this painter before QFrame's own paint event opens another; two
      // painters may not be active on one widget at once.
      QPainter painter(this);
      for (QLabel* label : backed_) {
        // Labels hidden on their own, like three of the raw slots on the "Dbg" page, leave no
        // coloured patch behind.
        if (label->isVisibleTo(this)) painter.fillRect(label->geometry(), label->palette().color(QPalette::Window));
      }
    }
    QFrame::paintEvent(event);  // the border over the backgrounds that reach it
  }

 private:
  std::vector<QLabel*> backed_;
};

StatusPanel::StatusPanel(StatusModel& model, QWidget* parent) : QObject(parent), model_(model) {
  setObjectName("StatusPanel");
  // Factories are registered for the whole process, so the static keeps a second panel from
  // installing this one again.
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(GaugeFactory);
    return true;
  }();
  (void)factoryInstalled;
  BuildStatusBox(parent);
  infoTabs_ = new QTabWidget(parent);
  infoTabs_->setObjectName("InfoTabs");
  infoTabs_->setFont(PanelFont());
  // Four tabs in the column's width, where the style's own padding would leave room for two.
  infoTabs_->tabBar()->setStyleSheet("QTabBar::tab { padding: 2px 5px; }");
  infoTabs_->addTab(BuildLife(), "Life");
  infoTabs_->addTab(BuildGen(), "Gen");
  infoTabs_->addTab(BuildOther(), "Other");
  infoTabs_->addTab(BuildDbg(), "Dbg");
  infoTabs_->setCurrentIndex(0);
  // Needs all pages built: it reaches through the value labels and the hover label without a null
  // check.
  NameForScreenReaders();

  // Comes after the building, since a flush uses the labels and gauges without checking that they
  // exist.
  model_.AddObserver(this);
  // What the model holds already is shown as if it had just arrived, without highlight.
  StatusDisplays displays;
  for (int k = 0; k < StatusModel::kValueCount; ++k) {
    ShowText(info1_[static_cast<std::size_t>(k)], Shown(model_.Value(k)));
    // Displays fed by empty slots alone are left undrawn, so their words stay blank and their
    // gauges keep zero width.
    if (!model_.Value(k).empty()) displays |= DisplaysOf(k);
  }
  for (int k = 0; k < StatusModel::kTextCount; ++k) ShowText(info2_[static_cast<std::size_t>(k)], Shown(model_.Text(k)));
  for (int d = 0; d < kStatusDisplayCount; ++d) {
    if (displays.test(static_cast<std::size_t>(d))) Draw(d);
  }
  // Covers the gauges not drawn above, which would otherwise have no spoken name. For those
  // already drawn the value is unchanged, so it isn't announced twice.
  for (int g = 0; g < kGaugeCount; ++g) Speak(g);

  timer3_ = new QTimer(this);
  timer3_->setObjectName("Timer3");
  connect(timer3_, &QTimer::timeout, this, &StatusPanel::OnTimer3);
  timer3_->start(kHighlightMs);
}

// The model is held by reference and used here, so it must outlive the panel. The box and the tabs
// belong to the parent widget, not to this object.
StatusPanel::~StatusPanel() { model_.RemoveObserver(this); }

QFrame* StatusPanel::statusBox() const { return box_; }

// The box has to be stored before a gauge is added, because AddGauge compares against it to choose
// the frame width.
void StatusPanel::BuildStatusBox(QWidget* parent) {
  box_ = new StatusFrame(parent);
  box_->setObjectName("Frame3");
  box_->setFrameShape(QFrame::Box);
  box_->setFont(PanelFont());
  PlaceInTwips(box_, 0, 0, kBoxWidth, kBoxHeight);
  AddText(box_, 2, {0, 120, kBoxWidth}, kWhite);
  QFont bold = info2_[2]->font();
  bold.setBold(true);
  info2_[2]->setFont(bold);
  AddText(box_, 4, {0, 360, kBoxWidth}, kLightGreen);
  AddText(box_, 3, {0, 600, kBoxWidth}, kLightGreen);
  AddDerived(box_, 5, {0, 840, kBoxWidth}, kPaleYellow);
  // Shares its row with value 19: the gauge is lowered beneath the labels, and the number is read
  // on top of it.
  AddGauge(box_, 5, 0, 1080, kGaugeHeight);
  AddValue(box_, 19, {0, 1080, kBoxWidth}, kPaleYellow);
}

// Each label says what it is before its text; the names of the value slots and gauges are the
// status model's.
void StatusPanel::NameForScreenReaders() {
  // Relies on a label for each value slot. The box and the pages together make slots 0 to 56, so a
  // slot added to the model needs an AddValue call as well.
  for (int k = 0; k < StatusModel::kValueCount; ++k) {
    SetSpokenRole(info1_[static_cast<std::size_t>(k)], QString::fromStdString(ValueSlotName(k)));
  }
  // Ordered by index in the derived-label array, not by place on screen; index 5 is the one in the
  // status box.
  const char* derived[] = {"Age", "Height", "Alignment", "Role-play", "Position", "Status box position"};
  for (std::size_t i = 0; i < xinfo_.size(); ++i) {
    if (xinfo_[i] != nullptr && i < std::size(derived)) SetSpokenRole(xinfo_[i], derived[i]);
  }
  // Text slots 2, 4 and 3 are the status box's lines from the top; 0 and 1 the "Life" tab's.
  const char* texts[] = {"Life text 1", "Life text 2", "Status box line 1", "Status box line 3", "Status box line 2"};
  for (std::size_t i = 0; i < info2_.size(); ++i) {
    // The table is indexed by text slot without a bound check, so it must grow along with the
    // model's text slots.
    if (info2_[i] != nullptr) SetSpokenRole(info2_[i], texts[i]);
  }
  SetSpokenRole(label9_, "Slot under the mouse");
}

// The function is asked again at each conversion, so a change of encoding affects text shown from
// then on; labels already filled are not redrawn by this call.
void StatusPanel::SetUtf8Source(std::function<bool()> utf8) { utf8_ = std::move(utf8); }

// The site's encoding decides how a slot's bytes read, as in the output windows.
QString StatusPanel::Shown(const std::string& bytes) const {
  // Without a source, or when it says no, the bytes are read in the single-byte charset.
  if (!utf8_ || !utf8_()) return RichTextView::Displayed(bytes);
  std::u32string text;
  AppendDecodedUtf8(bytes, text);
  return RichTextView::Displayed(text);
}

// Properties and name are updated before the event is sent, so a reader that queries the gauge in
// response gets the new numbers. A value that becomes unknown is stored but not announced.
void StatusPanel::Speak(int g) {
  QWidget* gauge = gauges_[static_cast<std::size_t>(g)];
  const GaugeReading reading = GaugeReadingOf(model_, g);
  const QVariant value = reading.known ? QVariant(static_cast<qlonglong>(reading.value)) : QVariant();
  const bool valueChanged = gauge->property(kGaugeValue) != value;
  gauge->setProperty(kGaugeValue, value);
  gauge->setProperty(kGaugeMaximum, static_cast<qlonglong>(reading.maximum));
  gauge->setAccessibleName(QString::fromStdString(GaugeSpoken(model_, g)));
  if (valueChanged && reading.known) {
    QAccessibleValueChangeEvent event(gauge, value);
    QAccessible::updateAccessibility(&event);
  }
}

// Returns the frame, not the page; the builders hand the frame's parent to the tab widget, which
// takes ownership of it.
StatusFrame* StatusPanel::AddPage(const char* frameName, const char* caption) {
  auto* page = new QWidget;
  page->setObjectName(QString(caption) + "Page");
  auto* frame = new StatusFrame(page);
  frame->setObjectName(frameName);
  PlaceInTwips(frame, kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight);
  return frame;
}

QWidget* StatusPanel::BuildLife() {
  StatusFrame* f = AddPage("Frame2", "Life");
  AddCaption(f, "Gold", {120, 120, 480});
  AddValue(f, 17, {600, 120, 975}, kPaleYellow);
  AddDerived(f, 2, {120, 360, 735}, kPaleYellow);
  AddDerived(f, 3, {840, 360, 735}, kPaleYellow);
  const char* needs[] = {"Hun", "Thr", "Full", "Drunk"};
  for (int i = 0; i < 4; ++i) {
    // The needs use gauges 6 to 9 and slots 48 to 51 in step: for "Drunk", i is 3, giving top
    // 1320, gauge 9 and slot 51.
    const int top = 600 + 240 * i;
    AddCaption(f, needs[i], {120, top, 600});
    AddGauge(f, 6 + i, 720, top, kGaugeHeight);
    AddValue(f, 48 + i, {720, top, i == 3 ? 615 : 600}, kPaleYellow);
  }
  const char* pairs[] = {"Hp", "Pow", "Mana", "Song", "Move"};
  for (int i = 0; i < 5; ++i) {
    // Two slots to a row, the even one over the gauge and the odd one to its right: for "Pow", i
    // is 1, giving top 1920, gauge 1, slot 10 at 480 and slot 9 at 1080.
    const int top = 1680 + 240 * i;
    AddCaption(f, pairs[i], {45, top, 435});
    AddGauge(f, i, 480, top, kGaugeHeight);
    AddValue(f, 8 + 2 * i, {480, top, 600}, kLightOrange);
    AddValue(f, 7 + 2 * i, {1080, top, 495}, kLightYellow);
  }
  // At 720 high this gauge lies behind all three text rows below, which start at 3000, 3240 and
  // 3480.
  AddGauge(f, 10, 0, 3000, 720);
  AddText(f, 0, {0, 3000, kFrameWidth}, kPaleYellow);
  AddDerived(f, 4, {0, 3240, kFrameWidth}, kPaleYellow);
  AddText(f, 1, {0, 3480, kFrameWidth}, kPaleYellow);
  return f->parentWidget();
}

QWidget* StatusPanel::BuildGen() {
  StatusFrame* f = AddPage("Frame4", "Gen");
  struct Pair {
    const char* caption;
    int k;
    const char* caption2;
    int k2;
  };
  // A null second caption marks a row with a single entry; its second slot number is then a filler
  // and is not used.
  const Pair abilities[] = {{"Str", 0, "Int", 1}, {"Wis", 2, "Dex", 3}, {"Con", 4, "Cha", 5}, {"Luck", 6, nullptr, 0}};
  for (int i = 0; i < 4; ++i) {
    const int top = 240 + 240 * i;
    AddCaption(f, abilities[i].caption, {120, top, 480});
    AddValue(f, abilities[i].k, {600, top, 255}, kLightGreen);
    if (abilities[i].caption2 == nullptr) continue;
    AddCaption(f, abilities[i].caption2, {960, top, 360});
    AddValue(f, abilities[i].k2, {1320, top, 255}, kLightGreen);
  }
  const char* body[] = {"Head", "Body", "Arms", "Hands", "Legs", "Feet"};
  for (int i = 0; i < 6; ++i) {
    const int top = 1320 + 240 * i;
    AddCaption(f, body[i], {120, top, 480});
    // Slots 31 to 42 alternate across the slash: for "Arms", i is 2, giving slot 35 in green and
    // slot 36 in red.
    AddValue(f, 31 + 2 * i, {600, top, 375}, kLightGreen);
    AddCaption(f, "/", {960, top, 120});
    AddValue(f, 32 + 2 * i, {1080, top, 375}, kLightRed);
  }
  const Pair saves[] = {{"Para", 43, "Petr", 44}, {"Brea", 45, "Spel", 46}, {"Wan", 47, nullptr, 0}};
  for (int i = 0; i < 3; ++i) {
    const int top = 2880 + 240 * i;
    AddCaption(f, saves[i].caption, {120, top, 360});
    AddValue(f, saves[i].k, {480, top, 375}, kLightCyan);
    if (saves[i].caption2 == nullptr) continue;
    AddCaption(f, saves[i].caption2, {840, top, 360});
    AddValue(f, saves[i].k2, {1200, top, 375}, kLightCyan);
  }
  return f->parentWidget();
}

QWidget* StatusPanel::BuildOther() {
  StatusFrame* f = AddPage("Frame5", "Other");
  AddCaption(f, "Age", {50, 240, 670});
  AddDerived(f, 0, {720, 240, 855}, kPaleYellow);
  AddCaption(f, "Height", {50, 600, 670});
  AddDerived(f, 1, {720, 600, 855}, kPaleYellow);
  AddCaption(f, "Weight", {50, 960, 670});
  AddValue(f, 27, {720, 960, 855}, kPaleYellow);
  AddCaption(f, "Practices", {50, 1320, 670});
  AddValue(f, 30, {720, 1320, 855}, kPaleYellow);
  AddCaption(f, "Bank", {120, 1680, 480});
  AddValue(f, 18, {600, 1680, 975}, kPaleYellow);
  return f->parentWidget();
}

QWidget* StatusPanel::BuildDbg() {
  StatusFrame* f = AddPage("FRM_DBG", "Dbg");
  // The order is the order of the rows, 240 apart from 120. The first three are hidden further
  // down, so the first visible row is slot 23 at 840.
  const int rawSlots[] = {25, 21, 20, 23, 29, 56, 54, 52, 28, 55, 53, 22, 24, 26};
  int top = 120;
  for (int k : rawSlots) {
    AddValue(f, k, {240, top, 1095}, kBlack);
    top += 240;
  }
  // These three only feed words and gauges elsewhere.
  for (int k : {25, 21, 20}) info1_[static_cast<std::size_t>(k)]->hide();
  label9_ = new QLabel(f);
  label9_->setObjectName("Label9");
  label9_->setFont(PanelFont());
  label9_->setTextFormat(Qt::PlainText);
  PlaceInTwips(label9_, 120, 3600, 1215, kRowHeight);
  // Shown by the layout's own switch; hidden from the start.
  f->hide();
  return f->parentWidget();
}

void StatusPanel::AddCaption(StatusFrame* frame, const char* text, Spot spot) {
  auto* label = new QLabel(text, frame);
  // Numbered in building order across all pages, starting with "Gold" at 0; adding a caption in
  // between shifts the object names after it.
  label->setObjectName(QString("Label5_%1").arg(captionCount_++));
  label->setFont(PanelFont());
  SetColor(label, QPalette::WindowText, kCaptionGrey);
  PlaceInTwips(label, spot.left, spot.top, spot.width, kRowHeight);
}

void StatusPanel::AddValue(StatusFrame* frame, int k, Spot spot, Rgb color) {
  auto* label = new QLabel(frame);
  label->setObjectName(QString("Info1_%1").arg(k));
  label->setFont(PanelFont());
  // Server text is shown as it is, never read as markup.
  label->setTextFormat(Qt::PlainText);
  // Without tracking, move events would arrive only while a button is held, and the hover readout
  // in eventFilter would depend on enter events alone.
  label->setMouseTracking(true);
  label->installEventFilter(this);
  SetColor(label, QPalette::WindowText, color);
  // The label doesn't fill its own background; this colour is picked up by
  // StatusFrame::paintEvent, and SetHighlight changes it there.
  SetColor(label, QPalette::Window, kValueGrey);
  PlaceInTwips(label, spot.left, spot.top, spot.width, kRowHeight);
  frame->AddBackedLabel(label);
  info1_[static_cast<std::size_t>(k)] = label;
  info1Frame_[static_cast<std::size_t>(k)] = frame;
}

// Unlike a value label it has no backing, highlight or hover readout, so the frame or a gauge
// shows directly behind the text.
void StatusPanel::AddText(StatusFrame* frame, int k, Spot spot, Rgb color) {
  auto* label = new QLabel(frame);
  label->setObjectName(QString("Info2_%1").arg(k));
  label->setFont(PanelFont());
  label->setTextFormat(Qt::PlainText);
  SetColor(label, QPalette::WindowText, color);
  PlaceInTwips(label, spot.left, spot.top, spot.width, kRowHeight);
  info2_[static_cast<std::size_t>(k)] = label;
}

void StatusPanel::AddDerived(StatusFrame* frame, int k, Spot spot, Rgb color) {
  auto* label = new QLabel(frame);
  label->setObjectName(QString("XInfo_%1").arg(k));
  label->setFont(PanelFont());
  label->setTextFormat(Qt::PlainText);
  SetColor(label, QPalette::WindowText, color);
  PlaceInTwips(label, spot.left, spot.top, spot.width, kRowHeight);
  xinfo_[static_cast<std::size_t>(k)] = label;
}

// A gauge starts empty; it takes its length when one of its slots first changes.
void StatusPanel::AddGauge(StatusFrame* frame, int g, int left, int top, int height) {
  auto* gauge = new QWidget(frame);
  gauge->setObjectName(QString("ShapeParam_%1").arg(g));
  gauge->setAutoFillBackground(true);
  gauge->setAttribute(Qt::WA_TransparentForMouseEvents);
  const int frameWidth = frame == box_ ? kBoxWidth : kFrameWidth;
  // Kept in twips, the unit of gauge lengths, so Draw can compare them directly: gauge 6 starts at
  // 720 on a 1695-wide frame and has 975 left.
  gaugeRoom_[static_cast<std::size_t>(g)] = frameWidth - left;
  PlaceInTwips(gauge, left, top, 0, height);
  gauge->lower();  // under every label of its frame, captions a gauge may reach included
  SetColor(gauge, QPalette::Window, GaugeOf(model_, g).color);
  gauges_[static_cast<std::size_t>(g)] = gauge;
}

void StatusPanel::OnValueChanged(int k) {
  // Only the slot number is kept. Several changes in one turn collapse into one, and the flush
  // shows the value the model holds by then.
  pendingValues_.set(static_cast<std::size_t>(k));
  ScheduleFlush();
}

void StatusPanel::OnTextChanged(int k) {
  pendingTexts_.set(static_cast<std::size_t>(k));
  ScheduleFlush();
}

// However many fields a receipt holds, the panel is redrawn once after it.
void StatusPanel::ScheduleFlush() {
  if (flushScheduled_) return;
  flushScheduled_ = true;
  // With the panel as context object, the call is dropped if the panel is destroyed first.
  QTimer::singleShot(0, this, &StatusPanel::Flush);
}

void StatusPanel::Flush() {
  // A direct call doesn't cancel the queued one; that one then finds only what changed since, or
  // nothing.
  flushScheduled_ = false;
  StatusDisplays displays;
  for (int k = 0; k < StatusModel::kValueCount; ++k) {
    if (!pendingValues_.test(static_cast<std::size_t>(k))) continue;
    ShowText(info1_[static_cast<std::size_t>(k)], Shown(model_.Value(k)));
    SetHighlight(k, true);
    // Collected as a set, so a gauge or word fed by several changed slots is drawn once, after all
    // labels are up to date.
    displays |= DisplaysOf(k);
  }
  pendingValues_.reset();
  for (int k = 0; k < StatusModel::kTextCount; ++k) {
    if (pendingTexts_.test(static_cast<std::size_t>(k))) ShowText(info2_[static_cast<std::size_t>(k)], Shown(model_.Text(k)));
  }
  pendingTexts_.reset();
  for (int d = 0; d < kStatusDisplayCount; ++d) {
    if (displays.test(static_cast<std::size_t>(d))) Draw(d);
  }
}

void StatusPanel::SetHighlight(int k, bool on) {
  const auto i = static_cast<std::size_t>(k);
  valueChanged_.set(i, on);
  SetColor(info1_[i], QPalette::Window, on ? kHighlightGrey : kValueGrey);
  // The background belongs to the frame's painting, so the frame must be told to repaint that
  // rectangle.
  info1Frame_[i]->update(info1_[i]->geometry());
}

void StatusPanel::OnTimer3() {
  // Clears whatever is lit at this tick, however recently it changed; another change to a slot
  // that is already lit does not extend its time.
  for (int k = 0; k < StatusModel::kValueCount; ++k) {
    if (valueChanged_.test(static_cast<std::size_t>(k))) SetHighlight(k, false);
  }
}

void StatusPanel::Draw(int display) {
  // The lowest display numbers are the gauge numbers themselves; the words and the alignment
  // colour come after them.
  if (display < kGaugeCount) {
    const auto g = static_cast<std::size_t>(display);
    const Gauge gauge = GaugeOf(model_, display);
    QWidget* widget = gauges_[g];
    // A gauge longer than its frame ends at the frame's edge.
    const int twips = std::min(gauge.length, gaugeRoom_[g]);
    widget->resize(TwipsToPixels(widget, twips), widget->height());
    SetColor(widget, QPalette::Window, gauge.color);
    Speak(display);
    return;
  }
  switch (display) {
    case kAgeDisplay: ShowText(xinfo_[0], Shown(AgeText(model_))); break;
    case kHeightDisplay: ShowText(xinfo_[1], Shown(HeightText(model_))); break;
    case kAlignmentWordDisplay: ShowText(xinfo_[2], Shown(AlignmentWord(model_))); break;
    // Word and colour of the alignment are separate displays on one label, so either can change
    // without touching the other.
    case kAlignmentColorDisplay: SetColor(xinfo_[2], QPalette::WindowText, AlignmentColor(model_)); break;
    case kRolePlayDisplay: ShowText(xinfo_[3], Shown(RolePlayWord(model_))); break;
    case kLifePositionDisplay: ShowText(xinfo_[4], Shown(LifePositionWord(model_))); break;
    case kBoxPositionDisplay: ShowText(xinfo_[5], Shown(BoxPositionWord(model_))); break;
    default: break;
  }
}

// Watches the value labels only, and passes the event on so that they still handle it themselves.
bool StatusPanel::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
    for (int k = 0; k < StatusModel::kValueCount; ++k) {
      if (info1_[static_cast<std::size_t>(k)] != watched) continue;
      // Reads like "17=250", slot number first. It is written on mouse events only, so a value
      // that changes under a resting pointer shows here at the next move.
      ShowText(label9_, QString::number(k) + "=" + Shown(model_.Value(k)));
      break;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace bw
