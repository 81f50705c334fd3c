/*
 * Converts the client size from pixels to twips and has the resize rules derive the next layout
 * from the last one. Each rectangle then goes back to pixels for its widget. Widgets are looked up
 * by object name and cached, so they must exist before the first relayout.
 */
#include "shell/qt/main_layout.h"

#include <QStackedWidget>
#include <QTabWidget>

#include "shell/qt/twips.h"

namespace bw {
namespace {

// Where a widget's parent starts inside the tab set it is a page of (0, 0 when it is none).
QPoint PageOffset(const QWidget* widget) {
  const QWidget* page = widget->parentWidget();
  if (page == nullptr) return {};
  // A QTabWidget holds its pages in an inner stack, hence the two steps up.
  const auto* stack = qobject_cast<const QStackedWidget*>(page->parentWidget());
  if (stack == nullptr) return {};
  const auto* tabs = qobject_cast<const QTabWidget*>(stack->parentWidget());
  if (tabs == nullptr) return {};
  return page->mapTo(tabs, QPoint(0, 0));
}

}  // namespace

QWidget* MainLayout::Widget(LayoutControl control) {
  const auto i = static_cast<std::size_t>(control);
  // A failed lookup is remembered too, and a widget destroyed later reads as null without a new
  // search.
  if (!looked_[i]) {
    looked_[i] = true;
    const auto name = LayoutControlName(control);
    widgets_[i] = form_->findChild<QWidget*>(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
  }
  return widgets_[i];
}

void MainLayout::Apply(QSize clientSize) {
  // Qt reports the client area; the rules were drawn for the outer size.
  const int outerWidth = static_cast<int>(clientSize.width() * 1440.0 / TwipsToPixels(form_, 1440) + 0.5) + kFrameWidth;
  const int outerHeight = static_cast<int>(clientSize.height() * 1440.0 / TwipsToPixels(form_, 1440) + 0.5) + kFrameHeight;
  layout_ = ApplyResizeRules(layout_, outerWidth, outerHeight);
  for (std::size_t i = 0; i < kLayoutControlCount; ++i) {
    const auto control = static_cast<LayoutControl>(i);
    QWidget* widget = Widget(control);
    if (widget == nullptr) continue;
    const TwipsRect& r = layout_[control];
    // With a page starting at (2, 24) in its tab set, a rule position of (10, 60) pixels becomes
    // (8, 36).
    const QRect wanted(QPoint(TwipsToPixels(form_, r.left), TwipsToPixels(form_, r.top)) - PageOffset(widget),
                       QSize(TwipsToPixels(form_, r.width), TwipsToPixels(form_, r.height)));
    if (widget->geometry() != wanted) widget->setGeometry(wanted);
  }
}

}  // namespace bw
